// The exact decimal: arithmetic and its overflow guard, rounding, parsing, comparison across scales.
#include <gtest/gtest.h>

#include <cmath>

#include "printers.h"

namespace vt {
namespace {

// Pins down the observable behaviour of Decimal by feeding it literals through dec() and comparing
// the text, sign, scale or overflow flag that comes out. Arithmetic and rounding run from case
// tables, where the case name becomes the test name; overflow, parsing, comparison and conversion
// are plain tests. Results are mostly compared as text because == ignores scale, so only text
// shows whether 3.000 came out with its three places. The overflow tests also go through Value,
// since the refusal of an overflowed amount shows in its conversions. No state is shared between
// tests.
struct ArithCase {
    const char* name;
    const char* a;
    char op;
    const char* b;
    const char* expected;  // exact text, scale included
};

class DecimalArithmetic : public testing::TestWithParam<ArithCase> {};

// An operator outside the four cases would leave r default-constructed, so a new kind of row needs
// its own branch in the switch.
TEST_P(DecimalArithmetic, GivesExactText) {
    const ArithCase& c = GetParam();
    const Decimal a = dec(c.a), b = dec(c.b);
    Decimal r;
    switch (c.op) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        case '/':
            r = a / b;
            break;
    }
    // Text is compared, not value: "3.000" and "3" are equal as decimals but would differ here.
    EXPECT_EQ(r.toString(), c.expected);
}

// A product's scale is the sum of both scales, so 1.50 * 2.0 has 2 + 1 places and reads 3.000.
// Past 18 places it is rounded: 1e-10 * 1.5e-8 is 1.5e-18, and the half goes up to 2 in the last
// place. Quotients run to 18 places, round half away from zero and then lose trailing zeros, so
// 10.50 / 0.25 is 42 and not 42.000. Dividing by zero yields 0 instead of raising an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalArithmetic,
    testing::Values(ArithCase{"AddAlignsScales", "1.5", '+', "2.25", "3.75"},
                    ArithCase{"SubGoesNegative", "1.00", '-', "2.5", "-1.50"},
                    ArithCase{"AddTenthsIsExact", "0.1", '+', "0.2", "0.3"},
                    ArithCase{"MulIsExact", "0.1", '*', "0.2", "0.02"},
                    ArithCase{"MulAddsScales", "1.50", '*', "2.0", "3.000"},
                    ArithCase{"MulNegative", "-12.5", '*', "4", "-50.0"},
                    ArithCase{"MulBeyond18PlacesRounds", "0.0000000001", '*', "0.000000015",
                              "0.000000000000000002"},
                    ArithCase{"DivOneThirdTo18Places", "1", '/', "3", "0.333333333333333333"},
                    ArithCase{"DivLastPlaceRoundsUp", "2", '/', "3", "0.666666666666666667"},
                    ArithCase{"DivNegativeRoundsAwayFromZero", "-2", '/', "3", "-0.666666666666666667"},
                    ArithCase{"DivExactDropsTrailingZeros", "1", '/', "4", "0.25"},
                    ArithCase{"DivByFraction", "10.50", '/', "0.25", "42"},
                    // a divisor of 38 digits: ten times the remainder is past 128 bits
                    ArithCase{"DivByThirtyEightDigits", "50000000000000000000000000000000000000", '/',
                              "99000000000000000000000000000000000000", "0.505050505050505051"},
                    ArithCase{"DivByZeroGivesZero", "5", '/', "0", "0"}),
    [](const auto& info) { return info.param.name; });

// Each factor has 13 whole digits and 9 places, so the full product would need 18 places on top of
// its 26 whole digits.
TEST(DecimalOverflow, ProductTooWideLosesPlacesNotSign) {
    // 44 digits of mantissa do not fit 128 bits, the 26-digit product does.
    const Decimal a = dec("1234567890123.123456789");
    const Decimal b = dec("9876543210987.987654321");
    const Decimal p = a * b;
    EXPECT_EQ(p.sign(), 1);
    // The ratio is tested because the last places are given up; a double carries only about 16
    // digits, hence the relative tolerance.
    EXPECT_NEAR(p.toDouble() / (a.toDouble() * b.toDouble()), 1.0, 1e-15);
    // Unary minus binds first, so this is (-a) * b: the places must be dropped the same way for
    // both signs.
    EXPECT_EQ((-a * b).toString(), "-" + p.toString());
    // beyond 128 bits even without places: the largest value of the sign, never a wrapped one
    const Decimal huge = dec("12345678901234567890123");
    EXPECT_EQ((huge * huge).sign(), 1);
    EXPECT_EQ((-huge * huge).sign(), -1);
}

// Past the decimal range (a whole part of 39 digits) a result is the overflow value: it stays overflowed
// through further arithmetic and every conversion refuses it, so it is never stored as a wrong amount.
TEST(DecimalOverflow, BeyondTheRangeIsDetectedAndRefused) {
    // The double nearest to 1e30 is this 31-digit integer; substr leaves out whatever places
    // follow it.
    EXPECT_EQ(Decimal::fromDouble(1e30).toString().substr(0, 31), "1000000000000000019884624838656");
    // With 15 places this would take 46 digits, more than fit, yet the sign must survive.
    EXPECT_EQ(Decimal::fromDouble(-1e30, 15).sign(), -1);
    const Decimal huge = dec("12345678901234567890123");
    const Decimal nines = dec("99999999999999999999999999999999999999");  // 38 digits: the largest
    EXPECT_FALSE(nines.overflowed());
    EXPECT_TRUE((huge * huge).overflowed());
    // 10^38 would still fit in 128 bits, whose signed limit is about 1.7 * 10^38. The range
    // therefore ends at 38 decimal digits, not at the width of the integer.
    EXPECT_TRUE((nines + Decimal(1)).overflowed());
    EXPECT_TRUE((-nines - Decimal(1)).overflowed());
    // Overflow has to stick: were it treated as an ordinary largest value, subtracting nines would
    // bring it back to a plausible amount.
    EXPECT_TRUE(((huge * huge) - nines).overflowed());
    EXPECT_TRUE(((huge * huge) * dec("0.000001")).overflowed());
    EXPECT_EQ((-(huge * huge)).sign(), -1);
    // Conversion to the decimal type turns overflow into null, whether it starts from a Decimal, a
    // double or a text of 39 digits.
    EXPECT_TRUE(Value(huge * huge).as(Type::Decimal).isNull());
    EXPECT_TRUE(Value(1e39).as(Type::Decimal).isNull());
    EXPECT_TRUE(Value("123456789012345678901234567890123456789").as(Type::Decimal).isNull());
    // fitsNumberType must draw the same line as the conversion: 39 digits are refused, 38 are
    // accepted and arrive unchanged.
    EXPECT_FALSE(fitsNumberType(Value("123456789012345678901234567890123456789"), Type::Decimal));
    EXPECT_TRUE(fitsNumberType(Value("99999999999999999999999999999999999999"), Type::Decimal));
    EXPECT_EQ(Value("99999999999999999999999999999999999999").as(Type::Decimal).toDecimal(), nines);
}

TEST(DecimalOverflow, SumThatCannotAlignKeepsTheWholePart) {
    const Decimal big = dec("1000000000000000000000");  // 10^21: 18 more places would not fit
    const Decimal r = big + dec("0.000000000000000001");
    EXPECT_EQ(r.sign(), 1);
    // Aligning both operands would take 22 + 18 = 40 digits, so the small addend is lost and the
    // sum equals the large one.
    EXPECT_EQ(r, big);
}

TEST(DecimalOverflow, WideQuotientKeepsFewerPlaces) {
    const Decimal q = dec("10000000000000000000000000") / dec("3");
    // The quotient has 25 whole digits; 18 places more would make 43, so the scale drops below the
    // maximum instead of the result overflowing.
    EXPECT_LT(q.scale(), Decimal::kMaxScale);
    EXPECT_EQ(q.toString().substr(0, 30), "3333333333333333333333333.3333");
}

// Each row drives both round and truncate with the same places; a negative count works to the left
// of the point, -2 meaning hundreds.
struct RoundCase {
    const char* name;
    const char* value;
    int places;
    const char* rounded;
    const char* truncated;
};

class DecimalRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRounding, HalfAwayFromZeroAndTowardZero) {
    const RoundCase& c = GetParam();
    EXPECT_EQ(dec(c.value).round(c.places).toString(), c.rounded);
    EXPECT_EQ(dec(c.value).truncate(c.places).toString(), c.truncated);
}

// 2.665 tells half away from zero (2.67) from half to even (2.66). Truncating -0.5 to a whole
// gives "0" without a minus sign. The scale may shrink but not grow: 0.0049 at two places keeps
// "0.00", while 1.5 at three stays "1.5". At -2 places 1250 is 12.5 hundreds, which rounds to 13
// and reads 1300.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRounding,
                         testing::Values(RoundCase{"HalfCentUp", "2.675", 2, "2.68", "2.67"},
                                         RoundCase{"HalfCentNegative", "-2.675", 2, "-2.68", "-2.67"},
                                         RoundCase{"EvenDigitStillAway", "2.665", 2, "2.67", "2.66"},
                                         RoundCase{"HalfToWhole", "0.5", 0, "1", "0"},
                                         RoundCase{"NegativeHalfToWhole", "-0.5", 0, "-1", "0"},
                                         RoundCase{"BelowHalf", "0.0049", 2, "0.00", "0.00"},
                                         RoundCase{"CarryThroughNines", "9.995", 2, "10.00", "9.99"},
                                         RoundCase{"NeverAddsPlaces", "1.5", 3, "1.5", "1.5"},
                                         RoundCase{"ToHundreds", "1250", -2, "1300", "1200"},
                                         RoundCase{"ToHundredsDown", "1234.5", -2, "1200", "1200"}),
                         [](const auto& info) { return info.param.name; });

TEST(DecimalParse, AcceptsPlainNumbersOnly) {
    EXPECT_EQ(Decimal::parse(" -12.50 ")->toString(), "-12.50");
    EXPECT_EQ(Decimal::parse(".5")->toString(), "0.5");
    EXPECT_EQ(Decimal::parse("+3")->toString(), "3");
    // Nineteen places are one too many, so the final 9 rounds the 8 before it up.
    EXPECT_EQ(Decimal::parse("0.1234567890123456789")->toString(), "0.123456789012345679");
    // Parsing is stricter than the script's Dec, which does take a currency sign, grouping commas
    // and an exponent.
    for (const char* bad : {"", " ", "-", ".", "1e5", "1,000", "1.2.3", "12a", "$5"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << '"' << bad << '"';
}

TEST(DecimalCompare, IgnoresScale) {
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    // Zero has no sign of its own, so a minus before it makes no difference.
    EXPECT_EQ(dec("0"), dec("-0.000"));
    EXPECT_LT(dec("-0.5"), dec("0.5"));
    // Scales must be aligned first: -150 against -149 orders correctly, the bare digits -15 and
    // -149 would not.
    EXPECT_LT(dec("-1.5"), dec("-1.49"));
    EXPECT_GT(dec("1.000000000000000001"), dec("1"));
    EXPECT_GT(dec("100"), dec("99.999"));
    EXPECT_NE(dec("2.5"), dec("2.05"));
}

TEST(DecimalConvert, FromAndToBinaryNumbers) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    // The double nearest to 1.005 lies slightly below it, so the conversion must yield the short
    // decimal and not the exact binary expansion.
    EXPECT_EQ(Decimal::fromDouble(1.005).toString(), "1.005");
    EXPECT_EQ(Decimal::fromDouble(0.5, 0).toString(), "1");
    EXPECT_EQ(Decimal::fromDouble(-0.5, 0).toString(), "-1");
    EXPECT_EQ(Decimal::fromDouble(-1234.5678, 2).toString(), "-1234.57");
    // NaN and infinity become zero, unlike finite numbers past the range, which overflow.
    EXPECT_TRUE(Decimal::fromDouble(std::nan("")).isZero());
    EXPECT_TRUE(Decimal::fromDouble(INFINITY).isZero());
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    // This is above 2^53, where doubles cannot hold the half, so the result must round to the same
    // double as the literal.
    EXPECT_EQ(dec("-12345678901234567.5").toDouble(), -12345678901234567.5);
    EXPECT_EQ(dec("-7.9").toLongLong(), -7);
    EXPECT_EQ(dec("7.9").toLongLong(), 7);
    EXPECT_EQ(dec("1.500").normalized().toString(), "1.5");
    EXPECT_EQ(dec("0.000").normalized().toString(), "0");
}

}  // namespace
}  // namespace vt
