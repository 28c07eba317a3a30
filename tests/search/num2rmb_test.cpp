// The amount in words as printed on receipts: one table of amounts and their words.
#include <gtest/gtest.h>

#include "f_num2rmb.h"

namespace {

// One amount and its expected words. The amount is a vt::Value, so decimals, doubles, integers and
// null all go through the same call.
struct Case {
    const char* name;
    vt::Value amount;
    const char* words;
};

// Builds the amount from its decimal text, without a detour through a binary double. The text must
// be a valid number, since the parse result is dereferenced unchecked.
vt::Value dec(const char* text) {
    return vt::Value(*vt::Decimal::parse(text));
}

// Amounts of at least one yuan start with a space, which stays after the minus word; smaller ones
// have none. Rounding comes before the range check: 9.995 becomes 10.00 and reads as ten yuan,
// while 9999999999999.995 reaches ten to the thirteenth and gives the empty string, as null does.
// The double 1.005 is stored slightly below its text, yet must round up to 1.01.
const Case kCases[] = {
    {"zero", dec("0"), "零元整"},
    {"below a cent rounds to zero", 0.001, "零元整"},
    {"negative below a cent rounds to zero", -0.001, "零元整"},
    {"five fen", 0.05, "零元零伍分"},
    {"five jiao", 0.5, "零元伍角"},
    {"jiao and fen", 0.99, "零元玖角玖分"},
    {"one yuan", dec("1"), " 壹元整"},
    {"ten writes the leading one", dec("10"), " 壹拾元整"},
    {"no zheng after jiao", 100.5, " 壹佰元伍角"},
    {"zero jiao before fen", 100.05, " 壹佰元零伍分"},
    {"inner zero", dec("105"), " 壹佰零伍元整"},
    {"two separate zeros", dec("1010"), " 壹仟零壹拾元整"},
    {"yuan after a wan group ending in zeros", dec("10000"), " 壹万元整"},
    {"zero run inside the units group", dec("10100"), " 壹万零壹佰元整"},
    {"yuan after wan with a fraction", 20000.3, " 贰万元叁角"},
    {"a million", dec("1000000"), " 壹佰万元整"},
    {"a million and one", dec("1000001"), " 壹佰万零壹元整"},
    {"a million and a thousand", dec("1001000"), " 壹佰万壹仟元整"},
    {"yuan kept after yi", dec("100000000"), " 壹亿元整"},
    {"yi and one", dec("100000001"), " 壹亿零壹元整"},
    {"zeros in every group", dec("100010001.01"), " 壹亿零壹万零壹元零壹分"},
    {"ten yi and one wan", dec("1000010000"), " 壹拾亿零壹万元整"},
    {"position thirteen is wan", dec("1000000000000"), " 壹万亿元整"},
    {"largest amount", dec("9999999999999.99"),
     " 玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
    {"negative", dec("-10"), "负 壹拾元整"},
    {"negative below one", -0.5, "负零元伍角"},
    {"negative million", dec("-1000000"), "负 壹佰万元整"},
    // Rounding to the cent, half away from zero, on the decimal the caller printed.
    {"half cent rounds up", dec("0.005"), "零元零壹分"},
    {"half cent of a negative rounds away from zero", dec("-0.005"), "负零元零壹分"},
    {"double read through its shortest text", 1.005, " 壹元零壹分"},
    {"rounding carries into yuan", dec("9.995"), " 壹拾元整"},
    {"integer argument", vt::Value(1234), " 壹仟贰佰叁拾肆元整"},
    // Outside what the words can say.
    {"null", vt::Value::null(vt::Type::Double), ""},
    {"ten to the thirteenth", dec("10000000000000"), ""},
    {"negative ten to the thirteenth", dec("-10000000000000"), ""},
    {"rounds up to ten to the thirteenth", dec("9999999999999.995"), ""},
};

TEST(f_num2rmb, WordsOfEachAmount) {
    // EXPECT and not ASSERT, so one wrong row does not hide the others; the name tells which row
    // failed.
    for (const Case& c : kCases) EXPECT_EQ(f_num2rmb(c.amount), c.words) << c.name;
}

}  // namespace
