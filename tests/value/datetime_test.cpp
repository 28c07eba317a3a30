// Calendar arithmetic, the script's date functions, the readers of date and time text, and the clock.
#include <gtest/gtest.h>

#include <limits>

#include "printers.h"

namespace vt {
namespace {

// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
struct MonthCase {
    const char* name;
    Date from;
    int months;
    Date expected;
};

class AddMonths : public testing::TestWithParam<MonthCase> {};

// The day is kept where the target month has it and otherwise becomes that month's last: 31
// January 2024 plus one month is 29 February, and 29 February 2024 plus twelve is 28 February
// 2025. Negative counts follow the same rule, and -13 from January 2024 crosses two year ends to
// December 2022.
TEST_P(AddMonths, ClampsToMonthEnd) {
    EXPECT_EQ(GetParam().from.addMonths(GetParam().months), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddMonths,
    testing::Values(MonthCase{"JanEndToLeapFeb", date(2024, 1, 31), 1, date(2024, 2, 29)},
                    MonthCase{"JanEndToCommonFeb", date(2023, 1, 31), 1, date(2023, 2, 28)},
                    MonthCase{"BackFromMarchEnd", date(2024, 3, 31), -1, date(2024, 2, 29)},
                    MonthCase{"LeapDayPlusYear", date(2024, 2, 29), 12, date(2025, 2, 28)},
                    MonthCase{"OverYearEnd", date(2023, 12, 15), 1, date(2024, 1, 15)},
                    MonthCase{"BackOverYearEnd", date(2024, 1, 15), -13, date(2022, 12, 15)},
                    MonthCase{"YearLessOneDay", date(2024, 3, 1), 12, date(2025, 3, 1)}),
    [](const auto& info) { return info.param.name; });

TEST(Calendar, LeapYearsAndValidDays) {
    EXPECT_TRUE(Date::valid(2024, 2, 29));
    EXPECT_TRUE(Date::valid(2000, 2, 29));
    // A century year is a leap year only if 400 divides it, so 1900 has no 29 February and 2000
    // has one.
    EXPECT_FALSE(Date::valid(1900, 2, 29));
    EXPECT_FALSE(Date::valid(2023, 2, 29));
    EXPECT_FALSE(Date::valid(2024, 4, 31));
    EXPECT_FALSE(Date::valid(2024, 13, 1));
    EXPECT_FALSE(Date::valid(0, 1, 1));
    // make gives an empty optional for an impossible day; it does not clamp as addMonths does.
    EXPECT_FALSE(Date::make(2023, 2, 31).has_value());
    // A default Date is 1900-01-01, the same value the text readers give for text they refuse.
    EXPECT_EQ(Date(), date(1900, 1, 1));
}

TEST(Calendar, DayNumbersRoundTripOverTheWholeRange) {
    EXPECT_EQ(date(1970, 1, 1).dayNumber(), 0);
    // 70 years of 365 days make 25550, and the 17 leap days from 1904 to 1968 bring it to 25567.
    EXPECT_EQ(date(1900, 1, 1).dayNumber(), -25567);
    // A step of 997 days samples some 3,660 dates from year 1 to 9999 and keeps shifting the
    // month, day and weekday it lands on.
    for (int64_t n = date(1, 1, 1).dayNumber(); n <= date(9999, 12, 31).dayNumber(); n += 997) {
        const Date d = Date::fromDayNumber(n);
        ASSERT_EQ(d.dayNumber(), n);
        ASSERT_TRUE(Date::valid(d.year(), d.month(), d.day()));
    }
    // Numbers past the last day stop at it instead of giving a date outside the calendar.
    EXPECT_EQ(Date::fromDayNumber(date(9999, 12, 31).dayNumber() + 5), date(9999, 12, 31));
}

TEST(DateFunctions, RelativeDateAndDaysAfter) {
    EXPECT_EQ(RelativeDate(date(2024, 2, 28), 1), date(2024, 2, 29));
    EXPECT_EQ(RelativeDate(date(2024, 2, 28), 2), date(2024, 3, 1));
    EXPECT_EQ(RelativeDate(date(2024, 1, 1), -1), date(2023, 12, 31));
    // The count runs from the first date to the second, so it is negative when the second is
    // earlier, as in the -29 below.
    EXPECT_EQ(DaysAfter(date(2023, 1, 1), date(2024, 1, 1)), 365);
    EXPECT_EQ(DaysAfter(date(2024, 1, 1), date(2025, 1, 1)), 366);
    EXPECT_EQ(DaysAfter(date(2024, 3, 1), date(2024, 2, 1)), -29);
    // Steps past the calendar, however large, stop at its ends.
    EXPECT_EQ(RelativeDate(date(2024, 1, 1), std::numeric_limits<int64_t>::max()), date(9999, 12, 31));
    // Adding such a step to a day number in 64 bits could overflow, so the limit has to be applied
    // before the sum is made.
    EXPECT_EQ(RelativeDate(date(2024, 1, 1), std::numeric_limits<int64_t>::min()), date(1, 1, 1));
    const DateTime noon(date(2024, 1, 1), *Time::make(12, 0, 0));
    // Seconds carry a further risk: the largest count multiplied by a million for microseconds
    // does not fit in 64 bits.
    EXPECT_EQ(noon.addSeconds(std::numeric_limits<int64_t>::max()).date(), date(9999, 12, 31));
    EXPECT_EQ(noon.addMicroseconds(std::numeric_limits<int64_t>::min()).date(), date(1, 1, 1));
    EXPECT_EQ(Year(date(2024, 3, 5)), 2024);
    EXPECT_EQ(Month(date(2024, 3, 5)), 3);
    EXPECT_EQ(Day(date(2024, 3, 5)), 5);
}

TEST(DateFunctions, DayNumberStartsOnSunday) {
    EXPECT_EQ(DayNumber(date(1980, 1, 6)), 1);
    EXPECT_EQ(DayName(date(1980, 1, 6)), "Sunday");
    EXPECT_EQ(DayNumber(date(1970, 1, 1)), 5);
    EXPECT_EQ(DayName(date(1970, 1, 1)), "Thursday");
    EXPECT_EQ(DayNumber(date(2000, 1, 1)), 7);
    EXPECT_EQ(DayName(date(2000, 1, 1)), "Saturday");
    // The day number here is negative, -25567, and its remainder by 7 in C++ is -3. Counted back
    // from Thursday, 5, that gives 2, Monday; a remainder used without regard to its sign would
    // fall outside 1 to 7.
    EXPECT_EQ(DayNumber(date(1900, 1, 1)), 2);  // before the 1970 epoch
    EXPECT_EQ(DayName(date(1900, 1, 1)), "Monday");
}

TEST(DateFunctions, SecondsAcrossMidnightAndTruncation) {
    const DateTime late(date(2024, 12, 31), time(23, 59, 30));
    EXPECT_EQ(late.addSeconds(45), DateTime(date(2025, 1, 1), time(0, 0, 15)));
    EXPECT_EQ(late.addSeconds(-86400), DateTime(date(2024, 12, 30), time(23, 59, 30)));
    // Part seconds are dropped towards zero on both sides: 1.999999 gives 1 and -1.5 gives -1,
    // where rounding down would give -2.
    EXPECT_EQ(DateTime::secondsBetween(late, late.addMicroseconds(1'999'999)), 1);
    EXPECT_EQ(DateTime::secondsBetween(late, late.addMicroseconds(-1'500'000)), -1);
    // Plain times carry no date, so an earlier second time gives a negative count and is not taken
    // as the next day's.
    EXPECT_EQ(SecondsAfter(time(10, 0, 0), time(9, 59, 30)), -30);
    EXPECT_EQ(SecondsAfter(time(0, 0, 0), time(23, 59, 59)), 86399);
    // One microsecond before midnight wraps round to the last hour of the day.
    EXPECT_EQ(Time::fromMicroseconds(-1).hour(), 23);
}

struct DateTextCase {
    const char* name;
    const char* text;
    bool isDate;
    Date date;
};

class DateText : public testing::TestWithParam<DateTextCase> {};

// The sentinel is itself a real date, so ToDate alone cannot tell refused text from 1900-01-01;
// IsDate has to be asked as well, and the two must agree on each text.
TEST_P(DateText, ReadsOrGivesTheSentinel) {
    const DateTextCase& c = GetParam();
    EXPECT_EQ(IsDate(c.text), c.isDate);
    EXPECT_EQ(ToDate(c.text), c.date);
}

// A date needs a four-digit year and the same separator twice; month and day may have one digit,
// and blanks around it are ignored. A time after it is checked although ToDate drops it, so 25:00
// spoils a good date.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateText,
    testing::Values(DateTextCase{"Dashes", "2024-12-31", true, date(2024, 12, 31)},
                    DateTextCase{"SlashesOneDigitMonth", "2013/2/01", true, date(2013, 2, 1)},
                    DateTextCase{"Dots", "2024.1.5", true, date(2024, 1, 5)},
                    DateTextCase{"Blanks", "  2024-01-05  ", true, date(2024, 1, 5)},
                    DateTextCase{"WithTime", "2024-01-05 10:20:30", true, date(2024, 1, 5)},
                    DateTextCase{"ImpossibleDay", "2024-02-30", false, Date()},
                    DateTextCase{"MixedSeparators", "2024-01/05", false, Date()},
                    DateTextCase{"BadTime", "2024-01-05 25:00", false, Date()},
                    DateTextCase{"TrailingText", "2024-1-5x", false, Date()},
                    DateTextCase{"TwoDigitYear", "24-01-05", false, Date()},
                    DateTextCase{"NoneMarker", "[NONE]", false, Date()},
                    DateTextCase{"Empty", "", false, Date()}),
    [](const auto& info) { return info.param.name; });

TEST(TimeText, ReadsOrGivesMidnight) {
    EXPECT_EQ(ToTime("10:20:30"), time(10, 20, 30));
    EXPECT_EQ(ToTime("00:00"), time(0, 0, 0));
    EXPECT_EQ(ToTime("9:05"), time(9, 5, 0));
    // The fraction is read as a decimal part of a second: .5 is 500000 microseconds, not 5.
    EXPECT_EQ(ToTime("10:20:30.5"), time(10, 20, 30, 500000));
    EXPECT_EQ(ToTime("2024-01-05 08:00:01"), time(8, 0, 1));
    EXPECT_TRUE(IsTime("00:00"));
    // Hours end at 23 and minutes at 59, minutes are required, and a colon must be followed by
    // digits. Refused text gives midnight, just as "00:00" does, so only IsTime tells them apart.
    for (const char* bad : {"24:00", "10:60", "abc", "", "10", "10:20:"}) {
        EXPECT_FALSE(IsTime(bad)) << bad;
        EXPECT_EQ(ToTime(bad), Time()) << bad;
    }
}

TEST(TimeText, DateTimeReadsBothParts) {
    EXPECT_EQ(ToDateTime("2024-01-05 10:20"), DateTime(date(2024, 1, 5), time(10, 20, 0)));
    EXPECT_EQ(ToDateTime("2024/1/5"), DateTime(date(2024, 1, 5), Time()));
    // A bad time voids the whole value: the result is the default DateTime, not midnight of 5
    // January. A missing time, as above, does mean midnight.
    EXPECT_EQ(ToDateTime("2024-01-05 99:00"), DateTime());
    EXPECT_EQ(ToDateTime("nonsense"), DateTime(date(1900, 1, 1), Time()));
}

TEST(WorkstationClock, CanBePinnedAndReleased) {
    const DateTime pinned(date(2013, 2, 1), time(8, 30, 0));
    setWorkstationClock(pinned);
    EXPECT_EQ(Now(), pinned);
    EXPECT_EQ(Today(), date(2013, 2, 1));
    // The pinned time is shared by the whole process, so it must be released here or later tests
    // would still read 2013.
    setWorkstationClock(std::nullopt);
    // Holds only if the machine's own clock is set to 2024 or later; a pin left in place would
    // give 2013 and fail.
    EXPECT_GE(Today().year(), 2024);
}

}  // namespace
}  // namespace vt
