// Values of the script language: the exact decimal used for money, dates and times, and the nullable
// Value that carries any of the script types between scripts, SQL and data windows.
//
// Every type here can be null. Arithmetic on a null gives null. Narrowing follows the script language:
// a fraction assigned to an integer type is truncated toward zero and the result wraps to the type's width.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vt {

// ---------------------------------------------------------------------------------------------------------
// Decimal: a signed exact decimal of up to 38 significant digits and up to 18 places after the point.
// +, - and * are exact while the result fits (else the last places go, rounded half away from zero);
// / keeps 18 places, rounded half away from zero. A result of 10^38 or more in magnitude is beyond the
// decimal range: it is the overflow value (overflowed()), which every further operation keeps, and which
// conversions, columns and imports refuse.
class Decimal {
  public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    Decimal(long long units);  // NOLINT(google-explicit-constructor): 5 is 5.0 in the script language
    // The nearest decimal with at most `scale` places (half away from zero); NaN or infinity give 0.
    static Decimal fromDouble(double v, int scale = 15);
    // Parses "[-+]digits[.digits]" and "[-+].digits" with surrounding blanks; no exponent, no grouping.
    static std::optional<Decimal> parse(std::string_view text);
    // Builds mantissa * 10^-scale.
    static Decimal fromParts(__int128 mantissa, int scale);

    __int128 mantissa() const { return mantissa_; }
    int scale() const { return scale_; }

    // Rounds half away from zero to `places` digits after the point (places may be negative: tens, ...).
    Decimal round(int places) const;
    // Drops digits after `places` toward zero.
    Decimal truncate(int places) const;
    // Removes trailing zeros of the fraction (1.50 -> 1.5).
    Decimal normalized() const;

    double toDouble() const;
    // Whole part toward zero; out-of-range values saturate.
    long long toLongLong() const;
    // Plain digits with "-" and "." and exactly scale() places: "-12.50".
    std::string toString() const;

    bool isZero() const { return mantissa_ == 0; }
    // Beyond the decimal range (a whole part of 39 digits or more): the result of an overflow.
    bool overflowed() const;
    static Decimal overflow(bool negative = false);
    int sign() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Division by zero is the caller's check (returns 0 here); see Value for the script's rule.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const;
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  private:
    __int128 mantissa_ = 0;
    int scale_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Date: a day of the proleptic Gregorian calendar, years 1 to 9999. The default is 1900-01-01, the
// script language's initial value and the "no date" sentinel that Date() of invalid text returns.
class Date {
  public:
    constexpr Date() = default;
    // An impossible day (31 February) is not a Date: use valid() or make().
    static std::optional<Date> make(int year, int month, int day);
    static Date fromDayNumber(int64_t daysSinceEpoch);  // 1970-01-01 = 0
    static bool valid(int year, int month, int day);
    static int daysInMonth(int year, int month);
    static bool isLeap(int year);

    int year() const { return y_; }
    int month() const { return m_; }
    int day() const { return d_; }
    int64_t dayNumber() const;      // days since 1970-01-01
    int dayOfWeek() const;          // 1 = Sunday ... 7 = Saturday (the script's DayNumber)
    Date addDays(int64_t n) const;  // RelativeDate
    // Calendar months; a day the target month lacks lands on its last day (31 Jan + 1 = 28/29 Feb).
    Date addMonths(int n) const;

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

  private:
    constexpr Date(int y, int m, int d) : y_(y), m_(m), d_(d) {}
    int16_t y_ = 1900;
    int8_t m_ = 1;
    int8_t d_ = 1;
};

// Time of day with microseconds. Default 00:00:00.
class Time {
  public:
    constexpr Time() = default;
    static std::optional<Time> make(int hour, int minute, int second, int microsecond = 0);
    static Time fromMicroseconds(int64_t sinceMidnight);  // taken modulo one day
    int hour() const;
    int minute() const;
    int second() const;
    int microsecond() const;
    int64_t microseconds() const { return us_; }
    friend bool operator==(const Time&, const Time&) = default;
    friend auto operator<=>(const Time&, const Time&) = default;

  private:
    int64_t us_ = 0;
};

// Date and time. Default 1900-01-01 00:00:00, the script language's initial value.
class DateTime {
  public:
    constexpr DateTime() = default;
    DateTime(Date d, Time t) : date_(d), time_(t) {}
    Date date() const { return date_; }
    Time time() const { return time_; }
    DateTime addSeconds(int64_t s) const;
    DateTime addMicroseconds(int64_t us) const;
    // Seconds from a to b (b - a), fractions dropped toward zero.
    static int64_t secondsBetween(const DateTime& a, const DateTime& b);
    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

  private:
    Date date_;
    Time time_;
};

using Blob = std::vector<unsigned char>;

// ---------------------------------------------------------------------------------------------------------
// The script types. Integer is 16-bit signed, UInt 16-bit unsigned, Long 32-bit signed, ULong 32-bit
// unsigned, LongLong 64-bit, Real IEEE single, Double IEEE double.
enum class Type : uint8_t {
    Any,  // no declared type: takes the type of what is assigned
    String,
    Boolean,
    Integer,
    UInt,
    Long,
    ULong,
    LongLong,
    Real,
    Double,
    Decimal,
    Date,
    Time,
    DateTime,
    Blob,
};

std::string_view typeName(Type t);
bool isNumeric(Type t);

// A nullable value with a declared type. Assigning converts to the declared type with the script's
// rules (see assign()); a Value of type Any takes whatever it is given.
class Value {
  public:
    Value() = default;          // Any, null
    Value(std::string s);       // NOLINT(google-explicit-constructor)
    Value(std::string_view s);  // NOLINT(google-explicit-constructor)
    Value(const char* s);       // NOLINT(google-explicit-constructor)
    Value(bool b);              // NOLINT(google-explicit-constructor)
    Value(int v);               // NOLINT(google-explicit-constructor): Long
    Value(long v);              // NOLINT(google-explicit-constructor): LongLong
    Value(long long v);         // NOLINT(google-explicit-constructor): LongLong
    Value(double v);            // NOLINT(google-explicit-constructor)
    Value(Decimal v);           // NOLINT(google-explicit-constructor)
    Value(Date v);              // NOLINT(google-explicit-constructor)
    Value(Time v);              // NOLINT(google-explicit-constructor)
    Value(DateTime v);          // NOLINT(google-explicit-constructor)
    Value(Blob v);              // NOLINT(google-explicit-constructor)

    // A null value of a declared type, and the script's initial value of a type ("" / 0 / 1900-01-01 ...).
    static Value null(Type t = Type::Any);
    static Value initial(Type t);
    static Value ofInteger(int16_t v);
    static Value ofLong(int32_t v);
    static Value ofReal(float v);

    Type type() const { return type_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    void setNull() { data_ = std::monostate{}; }

    // Converts `v` to this value's declared type (Any: takes v's type) and stores it. Returns false and
    // stores null when the conversion is impossible (text that is no number into a number, ...).
    // Numbers to integer types truncate toward zero and wrap; numbers to String use String() without format.
    bool assign(const Value& v);
    // A copy converted to `t` by the same rules as assign().
    Value as(Type t) const;

    // Readers with the script's conversions. A null reads as the initial value of the asked type.
    std::string toString() const;  // String(value) without format
    bool toBool() const;
    int64_t toInt64() const;  // truncates toward zero; text through Long()'s rules
    double toDouble() const;
    Decimal toDecimal() const;
    Date toDate() const;
    Time toTime() const;
    DateTime toDateTime() const;
    const Blob& toBlob() const;

    // Direct access when the stored kind is known.
    const std::string* string() const { return std::get_if<std::string>(&data_); }

    // Equal when both are null, or both non-null and equal after converting to a common type.
    friend bool operator==(const Value& a, const Value& b);

    using Data =
        std::variant<std::monostate, std::string, bool, int64_t, double, Decimal, Date, Time, DateTime, Blob>;
    const Data& data() const { return data_; }

  private:
    Type type_ = Type::Any;
    Data data_;  // integers of every width are kept as int64_t, Real and Double as double
};

// ---------------------------------------------------------------------------------------------------------
// The script's conversion and date functions (nulls in give null out where the script does so).

// Number parsing follows the script: blanks around, a leading sign, "$" and "," ignored, "(15)" is -15, a
// trailing "%" divides by 100; text that is no number gives 0 (null for null).
bool IsNumber(std::string_view text);
int16_t Integer(std::string_view text);  // wraps to 16 bits
int32_t Long(std::string_view text);     // fraction truncated toward zero
Decimal Dec(std::string_view text);
float Real(std::string_view text);
double Double(std::string_view text);

// A binary number used as a whole number (a count, a position) or as a single: truncated toward zero,
// NaN gives 0, and a number beyond the target's range gives the nearest end of that range.
int64_t clampToInt64(double v);
float clampToFloat(double v);
// Whether a number, or a number text read by the rules above, keeps its value in a column or variable of
// type `t`: within the integer type's range once the fraction is dropped, within a single's range for Real,
// within the decimal range (below 10^38) for Decimal.
// Other types and other values answer true (their own conversion decides).
bool fitsNumberType(const Value& v, Type t);

// Dates: "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd" with one- or two-digit month and day, optionally followed
// by a time; invalid text gives 1900-01-01. Times: "hh:mm[:ss[.ffffff]]"; invalid gives 00:00:00.
bool IsDate(std::string_view text);
bool IsTime(std::string_view text);
Date ToDate(std::string_view text);          // the script's Date(string)
Time ToTime(std::string_view text);          // the script's Time(string)
DateTime ToDateTime(std::string_view text);  // the script's DateTime(string)
inline DateTime ToDateTime(Date d, Time t = {}) {
    return DateTime(d, t);
}

Date RelativeDate(Date d, int64_t days);
int64_t DaysAfter(Date from, Date to);
int64_t SecondsAfter(Time from, Time to);
int Year(Date d);
int Month(Date d);
int Day(Date d);
int DayNumber(Date d);        // 1 = Sunday
std::string DayName(Date d);  // "Sunday" ... "Saturday"

// The workstation clock. Tests may pin it; the server clock is the transaction object's.
Date Today();
DateTime Now();
void setWorkstationClock(std::optional<DateTime> fixed);

// ---------------------------------------------------------------------------------------------------------
// String(value, format): the display formats of scripts and data windows.
//   numbers: "[general]", "#,##0.00", "###,###,##0.00", "0.00", "00000", "###000", "##00", "#0.00",
//            two or three sections "pos;neg;zero", literal text in quotes
//   dates and times: yyyy yy mm m dd d hh h mm ss "am/pm", "[shortdate]", "[time]", "[longdate]",
//            Chinese literal text such as "yyyy年mm月dd日"
// Numbers are rounded half away from zero to the places the format shows.
std::string String(const Value& v, std::string_view format);
// What a display format shows for a null value: its null section (the fourth of a number format, the second
// of any other) with its literal text, or nothing when the format has no such section.
std::string nullDisplay(std::string_view format, bool number);
std::string String(const Value& v);  // without format: the default text of the value's type

// The workstation's short date and time formats, pinned for the whole program so that dates turned into
// text read back with ToDate(): "yyyy-mm-dd" and "hh:mm:ss".
std::string_view shortDateFormat();
std::string_view timeFormat();

}  // namespace vt
