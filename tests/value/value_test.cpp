// The nullable script value: declared types, narrowing on assignment, readers, equality, default text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "printers.h"

namespace vt {
namespace {

struct NarrowCase {
    const char* name;
    Value from;
    Type to;
    int64_t expected;
};

class Narrowing : public testing::TestWithParam<NarrowCase> {};

TEST_P(Narrowing, TruncatesTowardZeroAndWraps) {
    const NarrowCase& c = GetParam();
    // The target starts as a null of the wanted type, since the declared type is what steers the
    // conversion.
    Value target = Value::null(c.to);
    ASSERT_TRUE(target.assign(c.from));
    EXPECT_EQ(target.type(), c.to);
    EXPECT_EQ(target.toInt64(), c.expected);
}

// Fractions are cut first, then the low bits are kept: 70000 - 65536 is 4464, and 32768 becomes
// -32768. 18446744073709551617.9 is 2^64 + 1 after the cut, so a LongLong holds 1. For the
// unsigned types -1 becomes 65535 and -2 becomes 2^32 - 2. Text goes through the script's number
// rules, so "$1,000" is accepted here.
INSTANTIATE_TEST_SUITE_P(
    Cases, Narrowing,
    testing::Values(NarrowCase{"DoubleToLong", Value(7.9), Type::Long, 7},
                    NarrowCase{"NegativeDoubleToLong", Value(-3.7), Type::Long, -3},
                    NarrowCase{"DecimalToLongDropsCents", Value(dec("800.50")), Type::Long, 800},
                    NarrowCase{"NegativeDecimalToLong", Value(dec("-0.99")), Type::Long, 0},
                    NarrowCase{"LongToIntegerWraps", Value(70000), Type::Integer, 4464},
                    NarrowCase{"IntegerLimitWraps", Value(32768), Type::Integer, -32768},
                    NarrowCase{"NegativeToUInt", Value(-1), Type::UInt, 65535},
                    NarrowCase{"DoubleToLongWraps", Value(4294967295.0), Type::Long, -1},
                    NarrowCase{"NegativeToULong", Value(-2), Type::ULong, 4294967294},
                    NarrowCase{"BigDecimalToLongLongWraps", Value(dec("18446744073709551617.9")),
                               Type::LongLong, 1},
                    NarrowCase{"TextThroughNumberRules", Value("$1,000"), Type::Long, 1000},
                    NarrowCase{"TextPercent", Value("250%"), Type::Integer, 2},
                    NarrowCase{"BooleanToLong", Value(true), Type::Long, 1}),
    [](const auto& info) { return info.param.name; });

// Binary numbers beyond the target's range take the nearest end of it (a plain cast is undefined there).
TEST(Clamping, HugeBinaryNumbersTakeTheNearestEnd) {
    EXPECT_EQ(clampToInt64(1e300), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(clampToInt64(-1e300), std::numeric_limits<int64_t>::min());
    // This is 2^63, one past the largest int64_t. That maximum has no exact double and rounds up
    // to this very number, so a range check has to exclude equality.
    EXPECT_EQ(clampToInt64(9223372036854775808.0), std::numeric_limits<int64_t>::max());
    // NaN has no nearest end and gives 0.
    EXPECT_EQ(clampToInt64(std::nan("")), 0);
    EXPECT_EQ(clampToInt64(-7.9), -7);
    // The end is the largest finite float, not infinity.
    EXPECT_EQ(clampToFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(clampToFloat(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(clampToFloat(0.5), 0.5f);
    Value real = Value::null(Type::Real);
    ASSERT_TRUE(real.assign(Value(1e300)));
    EXPECT_EQ(real.toDouble(), double(std::numeric_limits<float>::max()));
    EXPECT_EQ(Value(1e300).toInt64(), std::numeric_limits<int64_t>::max());
}

TEST(RealPrecision, ProductsKeepSinglePrecision) {
    // The product of a single held in a Real truncates differently from the same product in double.
    auto throughReal = [](float ratio, int size) {
        // The multiplication has to happen in float: 0.29f * 100 rounds to exactly 29, while the
        // double product is just under 29 and truncates to 28.
        return Value::ofReal(ratio * static_cast<float>(size)).as(Type::Integer).toInt64();
    };
    EXPECT_EQ(throughReal(Real("0.29"), 100), 29);
    EXPECT_EQ(throughReal(Real("0.123"), 1234), 151);
    EXPECT_EQ(throughReal(Real("-0.015"), 700), -10);
    EXPECT_EQ(Value(Double("0.29") * 100).as(Type::Integer).toInt64(), 28);
    // A double assigned to a Real is rounded to single on the way in.
    Value r = Value::null(Type::Real);
    // 0.29 * 100 is slightly below 29 as a double; rounding to single on assignment makes it 29,
    // so the later truncation keeps 29.
    r.assign(Value(0.29 * 100));
    EXPECT_EQ(r.toDouble(), 29.0);
    EXPECT_EQ(r.as(Type::Integer).toInt64(), 29);
    // The decimal takes the short digits of the single, not the longer expansion it would have as
    // a double.
    EXPECT_EQ(Value::ofReal(0.29f).toDecimal().toString(), "0.29");
}

TEST(Assign, TextThatIsNoNumberFailsAndNulls) {
    Value n = Value::ofLong(5);
    // A failed assignment does not leave the old 5 in place: the target becomes null, so the
    // returned flag is the only sign that text was refused.
    EXPECT_FALSE(n.assign(Value("abc")));
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.type(), Type::Long);
    Value d = Value::null(Type::Date);
    // The text has the form of a date, but February has no 30th day.
    EXPECT_FALSE(d.assign(Value("2024-02-30")));
    EXPECT_TRUE(d.isNull());
    // The same target accepts a good text after a failure; slashes and a one-digit month are
    // allowed.
    EXPECT_TRUE(d.assign(Value("2013/2/01")));
    EXPECT_EQ(d.toDate(), date(2013, 2, 1));
}

TEST(Assign, NullKeepsTheDeclaredType) {
    Value v = Value::initial(Type::Decimal);
    // Assigning null succeeds whatever type the null carries, unlike text that cannot be
    // converted.
    EXPECT_TRUE(v.assign(Value::null(Type::String)));
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.type(), Type::Decimal);
    // a null reads as the initial value of the asked type
    EXPECT_EQ(v.toString(), "");
    EXPECT_EQ(v.toInt64(), 0);
    EXPECT_EQ(v.toDate(), Date());
}

TEST(Assign, AnyTakesWhatItIsGiven) {
    // A default-constructed Value is an untyped null.
    Value any;
    EXPECT_TRUE(any.assign(Value::ofReal(0.5f)));
    EXPECT_EQ(any.type(), Type::Real);
    EXPECT_EQ(any.toDouble(), 0.5);
    // Conversion to Any changes nothing, so the scale survives.
    EXPECT_EQ(Value(dec("1.50")).as(Type::Any).toDecimal().toString(), "1.50");
}

TEST(Assign, NumbersAndDatesToText) {
    Value s = Value::null(Type::String);
    s.assign(Value(dec("-12.50")));
    EXPECT_EQ(*s.string(), "-12.50");
    s.assign(Value(DateTime(date(2024, 3, 5), time(7, 8, 9))));
    EXPECT_EQ(*s.string(), "2024-03-05 07:08:09");
    Value dt = Value::null(Type::DateTime);
    dt.assign(Value(date(2024, 3, 5)));
    // A date without a time becomes midnight of that day.
    EXPECT_EQ(dt.toDateTime(), DateTime(date(2024, 3, 5), Time()));
}

TEST(InitialValues, PerType) {
    EXPECT_EQ(String(Value::initial(Type::DateTime)), "1900-01-01 00:00:00");
    EXPECT_EQ(String(Value::initial(Type::Date)), "1900-01-01");
    EXPECT_EQ(String(Value::initial(Type::Long)), "0");
    EXPECT_EQ(String(Value::initial(Type::Boolean)), "false");
    EXPECT_FALSE(Value::initial(Type::String).isNull());
    // Any has no initial value of its own, so it starts as null, whereas a String starts as empty
    // text that is not null.
    EXPECT_TRUE(Value::initial(Type::Any).isNull());
}

TEST(Equality, NullsAndKindsCompareByValue) {
    // Two nulls are equal whatever their types, but a null differs from the zero it would read as.
    EXPECT_EQ(Value(), Value::null(Type::Long));
    EXPECT_NE(Value::null(Type::Long), Value::initial(Type::Long));
    EXPECT_EQ(Value(dec("1.5")), Value(dec("1.50")));
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_EQ(Value(5), Value(dec("5.00")));
    // Text against a number is compared as a number. Text that is none does not count as 0, so the
    // next line must be unequal.
    EXPECT_EQ(Value("12"), Value(12));
    EXPECT_NE(Value("abc"), Value(0));
    // The date is compared as midnight of its day.
    EXPECT_EQ(Value(date(2024, 1, 5)), Value(DateTime(date(2024, 1, 5), Time())));
    EXPECT_NE(Value("a"), Value("A"));
}

TEST(DefaultText, PerKind) {
    EXPECT_EQ(String(Value(true)), "true");
    EXPECT_EQ(String(Value(-5)), "-5");
    EXPECT_EQ(String(Value(0.1)), "0.1");
    EXPECT_EQ(String(Value(1.0 / 3)), "0.3333333333333333");
    // A Real shows the digits of its single; widened to double first it would show many more.
    EXPECT_EQ(String(Value::ofReal(0.29f)), "0.29");
    EXPECT_EQ(String(Value(dec("2.50"))), "2.50");
    EXPECT_EQ(String(Value(date(2024, 3, 5))), "2024-03-05");
    EXPECT_EQ(String(Value(time(7, 8, 9))), "07:08:09");
    EXPECT_EQ(String(Value::null(Type::String)), "");
    // the default date text reads back
    EXPECT_EQ(ToDate(String(Value(date(2013, 2, 1)))), date(2013, 2, 1));
}

}  // namespace
}  // namespace vt
