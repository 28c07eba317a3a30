// Helpers shared by the files of the values module and by nothing else: powers of ten for the decimal
// mantissa, the script's number-text reader, the narrowing of numbers to the integer widths, and the
// conversion of binary floating-point numbers to decimals by significant digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"
#include "value/value.h"

namespace vt::detail {

// 10^n for n in 0..38 (the largest power that fits a signed 128-bit integer).
__int128 pow10(int n);
inline constexpr int kMaxPow10 = 38;

// A number text taken apart by the script's rules: blanks around, a sign, "$" and "," ignored, "(x)" as -x,
// an optional exponent, a trailing "%". `digits` holds the digits without the point, `fractionDigits` how
// many of them stood after it.
struct NumberText {
    bool negative = false;
    std::string digits;
    int fractionDigits = 0;
    int exponent = 0;
    bool percent = false;
    // The text for std::from_chars: "[-]digits[.digits][e<exp>]" without the percent.
    std::string plain() const;
};
std::optional<NumberText> readNumber(std::string_view text);
// The decimal of a number text read by the script's rules; nothing for text that is no number or a number
// beyond the decimal range.
std::optional<Decimal> decimalOfText(std::string_view text);

// The decimal nearest to a binary float shown with `significant` digits (15 for Double, 7 for Real), the
// way a script sees such a number when it turns it into a decimal or prints it with a mask.
Decimal decimalFromBinary(double v, int significant);

// Narrows a whole number to an integer type of the script by keeping the low bits (two's complement wrap).
int64_t wrapToType(__int128 whole, Type t);
// Truncates toward zero and wraps; NaN gives 0.
int64_t wrapDoubleToType(double v, Type t);

using vt::equalsNoCase;

// The default text of each kind, as String(v) gives it.
std::string dateText(Date d);
std::string timeText(Time t);

}  // namespace vt::detail
