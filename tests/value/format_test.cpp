// String(value, format): the number masks and the date and time formats of scripts and data windows.
#include <gtest/gtest.h>

#include "printers.h"

namespace vt {
namespace {

// Renders values through String(value, format) and compares the exact text. One parameterized test
// serves three tables, for numbers and text masks, for dates and times, and for the values that
// bypass a mask; a row needs only a value, a format and the expected text. Most date rows share
// the constant kWhen, so their differences come from the format alone. What a null displays is
// asked separately through nullDisplay, which picks a section of the format instead of rendering a
// value.
struct FormatCase {
    const char* name;
    Value value;
    // Up to three sections separated by semicolons serve positive, negative and zero numbers;
    // quoted parts are literal text.
    const char* format;
    const char* expected;
};

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, Renders) {
    EXPECT_EQ(String(GetParam().value, GetParam().format), GetParam().expected);
}

// Month, day, minute and second are all single digits, which exposes missing zero padding, and
// they all differ, so a month printed for a minute is noticed. The afternoon hour separates the
// 12-hour from the 24-hour clock.
const Value kWhen(DateTime(date(2024, 3, 5), time(14, 7, 9)));

// Zeros in a mask set a minimum width and never cut digits: 41 under 00000 is 00041, 100000 stays
// whole. With only hashes before the point, 0 shows as ".00". Halves round away from zero for
// doubles too, so 2.675 gives 2.68 although its binary value lies just below. A separate negative
// section replaces the minus sign, turning -5 into (5.00), and -0.004 rounded to 0.00 loses its
// sign. In a text mask each @ takes one character, not one byte; a number mask leaves text alone,
// but a purely quoted format replaces it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Format,
    testing::Values(FormatCase{"Grouped", Value(dec("1234567.891")), "#,##0.00", "1,234,567.89"},
                    FormatCase{"GroupedNegative", Value(dec("-1234.5")), "#,##0.00", "-1,234.50"},
                    FormatCase{"GroupedWide", Value(dec("1234567890.125")), "###,###,##0.00",
                               "1,234,567,890.13"},
                    FormatCase{"GroupedBeyondDoublePrecision", Value(dec("12345678901234567.89")), "#,##0.00",
                               "12,345,678,901,234,567.89"},
                    FormatCase{"NoWholeDigitForZero", Value(0), "###,###.00", ".00"},
                    FormatCase{"NoWholeDigitForFraction", Value(dec("0.5")), "###,###.00", ".50"},
                    FormatCase{"LeadingZeros", Value(41), "00000", "00041"},
                    FormatCase{"TextMask", Value("abcd"), "@@-@@", "ab-cd"},
                    FormatCase{"TextMaskTakesWholeCharacters", Value("苏A123"), "@@-@@@", "苏A-123"},
                    FormatCase{"TextMaskDropsWhatHasNoPlace", Value("abcdef"), "@@@", "abc"},
                    FormatCase{"TextMaskQuotedLiteral", Value("12"), "@'@'@", "1@2"},
                    FormatCase{"TextWithoutMaskUnchanged", Value("abc"), "#,##0.00", "abc"},
                    FormatCase{"QuotedTextAloneReplacesTheText", Value("secret"), "'*****';'*****'", "*****"},
                    FormatCase{"QuotedTextAloneForEmptyText", Value(""), "'*****'", "*****"},
                    FormatCase{"LeadingZerosFull", Value(99999), "00000", "99999"},
                    FormatCase{"WiderThanMaskKeepsDigits", Value(100000), "00000", "100000"},
                    FormatCase{"ThreeZeros", Value(5), "000", "005"},
                    FormatCase{"HashesThenZeros", Value(7), "###000", "007"},
                    FormatCase{"HashesThenZerosWide", Value(1234), "###000", "1234"},
                    FormatCase{"DayZero", Value(0), "##00", "00"},
                    FormatCase{"DayAboveHundred", Value(123), "##00", "123"},
                    FormatCase{"NegativeMonth", Value(-1), "00", "-01"},
                    FormatCase{"DecimalHalfCent", Value(dec("2.675")), "#0.00", "2.68"},
                    FormatCase{"DoubleHalfCent", Value(2.675), "#0.00", "2.68"},
                    FormatCase{"DoubleHalfCentTiny", Value(1.005), "0.00", "1.01"},
                    FormatCase{"NegativeHalfCent", Value(dec("-2.675")), "0.00", "-2.68"},
                    FormatCase{"NoNegativeZero", Value(dec("-0.004")), "0.00", "0.00"},
                    FormatCase{"WholeGetsPlaces", Value(42), "#0.00", "42.00"},
                    FormatCase{"RealShowsItsDigits", Value::ofReal(0.29f), "0.00", "0.29"},
                    FormatCase{"OptionalPlaces", Value(dec("1.5")), "0.0##", "1.5"},
                    FormatCase{"OneDecimal", Value(dec("12.25")), "###0.0", "12.3"},
                    FormatCase{"MaskedPositive", Value(123), "'*****';'*****'", "*****"},
                    FormatCase{"MaskedNegative", Value(-5), "'*****';'*****'", "*****"},
                    FormatCase{"NegativeSection", Value(-5), "#,##0.00;(#,##0.00);'zero'", "(5.00)"},
                    FormatCase{"ZeroSection", Value(0), "#,##0.00;(#,##0.00);'zero'", "zero"},
                    FormatCase{"PositiveSection", Value(5), "#,##0.00;(#,##0.00);'zero'", "5.00"},
                    FormatCase{"LiteralAround", Value(5), "\"No.\"000", "No.005"},
                    FormatCase{"GeneralLower", Value(dec("2.50")), "[general]", "2.50"},
                    FormatCase{"GeneralMixed", Value(1234567), "[General]", "1234567"},
                    FormatCase{"GeneralUpper", Value(0.5), "[GENERAL]", "0.5"}),
    [](const auto& info) { return info.param.name; });

// The letters mm mean minutes after hours or before seconds and months otherwise: yyyymmddhhmmss
// gives 03 first and 07 later, mm:ss gives 07, mm alone 03. Letter case does not matter for the
// fields, but the am/pm marker follows the case of the format. That marker also switches to the
// 12-hour clock, where hour 0 and hour 12 both show as 12. A single letter drops the padding, and
// a run of three still gives two digits. A plain date formatted with a time shows midnight.
INSTANTIATE_TEST_SUITE_P(
    Dates, Format,
    testing::Values(FormatCase{"IsoDate", kWhen, "yyyy-mm-dd", "2024-03-05"},
                    FormatCase{"IsoDateUpper", kWhen, "YYYY-MM-DD", "2024-03-05"},
                    FormatCase{"IsoDateMixed", kWhen, "yyyy-MM-dd", "2024-03-05"},
                    FormatCase{"Compact", kWhen, "yyyymmdd", "20240305"},
                    FormatCase{"ShortYear", kWhen, "yymmdd", "240305"},
                    FormatCase{"YearMonth", kWhen, "yyyymm", "202403"},
                    FormatCase{"Stamp", kWhen, "yyyymmddhhmmss", "20240305140709"},
                    FormatCase{"HourMinute", kWhen, "hhmm", "1407"},
                    FormatCase{"Slashes", kWhen, "yyyy/mm/dd", "2024/03/05"},
                    FormatCase{"Dots", kWhen, "yyyy.mm.dd", "2024.03.05"},
                    FormatCase{"Chinese", kWhen, "yyyy年mm月dd日", "2024年03月05日"},
                    FormatCase{"ChineseNoZeros", kWhen, "YYYY年M月D日", "2024年3月5日"},
                    FormatCase{"MonthAlone", kWhen, "mm", "03"},
                    FormatCase{"MonthRunOfThree", kWhen, "yyyy-mmm-ddd", "2024-03-05"},
                    FormatCase{"EarlyYear", Value(date(7, 1, 2)), "yyyy-m-d yy", "0007-1-2 07"},
                    FormatCase{"MinutesBeforeSeconds", kWhen, "mm:ss", "07:09"},
                    FormatCase{"Time24", kWhen, "hh:mm:ss", "14:07:09"},
                    FormatCase{"Time24Upper", kWhen, "HH:MM:SS", "14:07:09"},
                    FormatCase{"Time12Pm", kWhen, "h:mm:ss am/pm", "2:07:09 pm"},
                    FormatCase{"Time12AfterMidnight", Value(time(0, 30, 0)), "h:mm:ss am/pm", "12:30:00 am"},
                    FormatCase{"Time12Noon", Value(time(12, 0, 5)), "hh:mm:ss AM/PM", "12:00:05 PM"},
                    FormatCase{"ShortDateAndTime", kWhen, "[shortdate] [time]", "2024-03-05 14:07:09"},
                    FormatCase{"ShortDate", kWhen, "[shortdate]", "2024-03-05"},
                    FormatCase{"TimeUpper", kWhen, "[TIME]", "14:07:09"},
                    FormatCase{"DateGetsMidnight", Value(date(2024, 3, 5)), "[shortdate] [time]",
                               "2024-03-05 00:00:00"},
                    FormatCase{"TimeValue", Value(time(9, 5, 0)), "hh:mm", "09:05"},
                    FormatCase{"QuotedLetters", kWhen, "yyyy'y'mm", "2024y03"},
                    FormatCase{"DateGeneral", kWhen, "[general]", "2024-03-05 14:07:09"}),
    [](const auto& info) { return info.param.name; });

// Null gives empty text instead of a formatted zero, and an empty format falls back to the default
// text, which keeps the decimal's scale: -3.10, not -3.1.
INSTANTIATE_TEST_SUITE_P(Others, Format,
                         testing::Values(FormatCase{"NullIsEmpty", Value::null(Type::Decimal), "#,##0.00",
                                                    ""},
                                         FormatCase{"TextUnchanged", Value("abc"), "00000", "abc"},
                                         FormatCase{"NoFormatIsDefault", Value(dec("-3.10")), "", "-3.10"}),
                         [](const auto& info) { return info.param.name; });

// A null value shows the format's null section: the second of a text format, the fourth of a number one.
TEST(NullDisplay, ShowsTheNullSectionOnly) {
    // The flag tells whether the format belongs to a number, which decides the section that counts
    // as the null one. The quotes are stripped from the result.
    EXPECT_EQ(nullDisplay("'*****';'*****'", false), "*****");
    // The mask in the first section plays no part; only the literal of the second is returned.
    EXPECT_EQ(nullDisplay("@@-@@;'(none)'", false), "(none)");
    // A null does not fall back on the first section, even though that section is a bare literal
    // that would suit any text.
    EXPECT_EQ(nullDisplay("'*****'", false), "") << "no null section";
    // The order is positive, negative, zero, null, so a number format needs all four sections
    // before a null shows anything.
    EXPECT_EQ(nullDisplay("#,##0;-#,##0;'zero';'n/a'", true), "n/a");
    EXPECT_EQ(nullDisplay("#,##0;'-'", true), "") << "the second section of a number is the negative one";
    EXPECT_EQ(nullDisplay("", false), "");
}

}  // namespace
}  // namespace vt
