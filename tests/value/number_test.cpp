// Numbers read from text with the script's rules: IsNumber, Integer, Long, Dec, Real, Double.
#include <gtest/gtest.h>

#include "printers.h"

namespace vt {
namespace {

// Reads each text through IsNumber, Integer, Long, Dec and Double and compares all five results,
// so the readers cannot drift apart on what counts as a number. Text that is no number reads as
// zero in each of them, which is why IsNumber is needed to tell it from a real 0. Real has its own
// test, against single-precision literals.
struct NumberCase {
    const char* name;
    const char* text;
    bool isNumber;
    int16_t integer;
    int32_t longValue;
    const char* decimal;
    double dbl;
};

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, ReadsWithScriptRules) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(IsNumber(c.text), c.isNumber);
    EXPECT_EQ(Integer(c.text), c.integer);
    EXPECT_EQ(Long(c.text), c.longValue);
    EXPECT_EQ(Dec(c.text).toString(), c.decimal);
    EXPECT_DOUBLE_EQ(Double(c.text), c.dbl);
}

// Whole readers truncate first and then wrap: 40000 - 65536 is -25536 as Integer, and 2147483648
// has 16 zero low bits, so Integer gives 0 while Long gives its minimum. A percent sign moves the
// point two places, so "250%" is 2.50 as a decimal and 2 as an Integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    testing::Values(
        NumberCase{"Plain", "42", true, 42, 42, "42", 42},
        NumberCase{"CurrencyAndGrouping", "$1,000", true, 1000, 1000, "1000", 1000},
        NumberCase{"Parentheses", "(15)", true, -15, -15, "-15", -15},
        NumberCase{"PercentAbove", "250%", true, 2, 2, "2.50", 2.5},
        NumberCase{"PercentBelowOne", "50%", true, 0, 0, "0.50", 0.5},
        NumberCase{"PercentWithFraction", "12.5%", true, 0, 0, "0.125", 0.125},
        NumberCase{"FractionTruncatesTowardZero", " -7.9 ", true, -7, -7, "-7.9", -7.9},
        NumberCase{"PositiveFraction", "+7.9", true, 7, 7, "7.9", 7.9},
        NumberCase{"LeadingPoint", ".5", true, 0, 0, "0.5", 0.5},
        NumberCase{"Exponent", "1.5e3", true, 1500, 1500, "1500", 1500},
        NumberCase{"IntegerWraps16Bits", "40000", true, -25536, 40000, "40000", 40000},
        NumberCase{"LongWraps32Bits", "2147483648", true, 0, -2147483647 - 1, "2147483648", 2147483648.0},
        NumberCase{"NegativeCurrency", "-$2,500.75", true, -2500, -2500, "-2500.75", -2500.75},
        NumberCase{"Empty", "", false, 0, 0, "0", 0}, NumberCase{"Blank", "   ", false, 0, 0, "0", 0},
        NumberCase{"Bang", "!", false, 0, 0, "0", 0}, NumberCase{"Letters", "12abc", false, 0, 0, "0", 0},
        NumberCase{"SignOnly", "-", false, 0, 0, "0", 0},
        NumberCase{"TwoPoints", "1.2.3", false, 0, 0, "0", 0}),
    [](const auto& info) { return info.param.name; });

TEST(NumberText, RealIsTheNearestSingle) {
    EXPECT_EQ(Real("0.29"), 0.29f);
    // The percent route must land on the same single as the plain text.
    EXPECT_EQ(Real("29%"), 0.29f);
    EXPECT_EQ(Real("x"), 0.0f);
    EXPECT_EQ(Double("0.1"), 0.1);
}

}  // namespace
}  // namespace vt
