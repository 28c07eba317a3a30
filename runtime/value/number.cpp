// Numbers read from text the way scripts read them (IsNumber, Integer, Long, Dec, Real, Double), and the
// narrowing rules that every conversion to an integer type shares: truncate toward zero, then keep the low
// bits of the type's width.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/invariant.h"
#include "value/value.h"
#include "value/value_internal.h"

namespace vt {

namespace detail {

namespace {

// Only space and tab count as blank, so a line break around a number makes readNumber refuse the
// text.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void trim(std::string_view& s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
}

}  // namespace

// Peels the text from the outside in: brackets, percent, signs, digits, exponent. The digits stay
// text, so no precision is lost before the caller picks a decimal or a binary type. "($1,234.50)"
// gives negative, digits "123450" and fractionDigits 2.
std::optional<NumberText> readNumber(std::string_view s) {
    NumberText n;
    trim(s);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        n.negative = true;
        s = s.substr(1, s.size() - 2);
        trim(s);
    }
    if (!s.empty() && s.back() == '%') {
        n.percent = true;
        s.remove_suffix(1);
        trim(s);
    }
    // sign and currency sign in either order: "-$5", "$-5"
    bool signSeen = false, dollarSeen = false;
    while (!s.empty()) {
        if (!signSeen && (s.front() == '-' || s.front() == '+')) {
            // The sign flips the flag instead of setting it, because brackets may have set it
            // already: "(-5)" reads as 5.
            if (s.front() == '-') n.negative = !n.negative;
            signSeen = true;
        } else if (!dollarSeen && s.front() == '$') {
            dollarSeen = true;
        } else {
            break;
        }
        s.remove_prefix(1);
    }
    bool point = false;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            n.digits.push_back(c);
            if (point) ++n.fractionDigits;
        } else if (c == ',' && !point) {
            // Commas are skipped wherever they stand before the point, so "1,2,3" reads as 123.
            // After the point a comma ends the digits and the text is refused.
            continue;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (n.digits.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negExp = s[i++] == '-';
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        int e = 0;
        // The cap keeps e * 10 + 9 well inside an int, while the loop still consumes every
        // exponent digit for the end check below.
        for (; i < s.size() && isDigit(s[i]); ++i) e = std::min(e * 10 + (s[i] - '0'), 99999);
        n.exponent = negExp ? -e : e;
    }
    if (i != s.size()) return std::nullopt;
    return n;
}

// Rebuilds the number in the form std::from_chars accepts: no "+", "$" or commas, and a zero
// before a bare point, so ".5" becomes "0.5". The percent flag is not written; floatOf applies it
// afterwards.
std::string NumberText::plain() const {
    VT_ASSERT(fractionDigits >= 0 && size_t(fractionDigits) <= digits.size(),
              "the places of a number text are among its digits");
    std::string out;
    out.reserve(digits.size() + 12);
    if (negative) out.push_back('-');
    const size_t whole = digits.size() - fractionDigits;
    out.append(digits, 0, whole);
    if (whole == 0) out.push_back('0');
    if (fractionDigits > 0) {
        out.push_back('.');
        out.append(digits, whole, std::string::npos);
    }
    if (exponent != 0) {
        out.push_back('e');
        out += std::to_string(exponent);
    }
    return out;
}

// Turns a count of significant digits into places after the point. With 7 digits, 1234.5 has e = 3
// and gets 7 - 1 - 3 = 3 places. Zero and non-finite input leave first because log10 has no usable
// result for them.
Decimal decimalFromBinary(double v, int significant) {
    if (v == 0 || !std::isfinite(v)) return Decimal();
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    return Decimal::fromDouble(v, std::clamp(significant - 1 - e, 0, Decimal::kMaxScale));
}

// Each case goes through the unsigned type of the target's width and then, for signed types, to
// the signed one. As Integer, 40000 becomes 40000 - 65536 = -25536; as UInt, 70000 becomes 4464.
int64_t wrapToType(__int128 whole, Type t) {
    const auto low = static_cast<uint64_t>(static_cast<unsigned __int128>(whole));
    switch (t) {
        case Type::Integer:
            return static_cast<int16_t>(static_cast<uint16_t>(low));
        case Type::UInt:
            return static_cast<uint16_t>(low);
        case Type::Long:
            return static_cast<int32_t>(static_cast<uint32_t>(low));
        case Type::ULong:
            return static_cast<uint32_t>(low);
        default:
            return static_cast<int64_t>(low);
    }
}

int64_t wrapDoubleToType(double v, Type t) {
    if (!std::isfinite(v)) return 0;
    double whole = std::trunc(v);
    // Beyond 128 bits only the low 64 bits matter for every width.
    if (std::fabs(whole) >= 1e38) whole = std::fmod(whole, 18446744073709551616.0);
    // The cast is in range on both paths: 1e38 is below 2^127, and the remainder of the division
    // by 2^64 is smaller still. That remainder has the same low 64 bits as the full number.
    return wrapToType(static_cast<__int128>(whole), t);
}

}  // namespace detail

namespace {

// The decimal a number text stands for; a trailing "%" moves the point two places, exactly.
std::optional<Decimal> decimalOf(const detail::NumberText& n) {
    __int128 m = 0;
    // Fraction digits, exponent and percent all become one scale: "1.5e1%" has 1 - 1 + 2 = 2, so
    // the digits 15 give 0.15.
    int scale = n.fractionDigits - n.exponent + (n.percent ? 2 : 0);
    int significant = 0;
    bool roundUp = false, dropped = false;
    for (char c : n.digits) {
        // Leading zeros must not use up the 38 digits. Skipping them leaves the scale alone, so
        // "0.001" is still 1 with scale 3.
        if (significant == 0 && c == '0') continue;
        if (significant < detail::kMaxPow10) {
            m = m * 10 + (c - '0');
            ++significant;
        } else {
            // digits beyond 38 cost places: the first decides the rounding
            if (!dropped) roundUp = c >= '5';
            dropped = true;
            --scale;
        }
    }
    if (roundUp) ++m;
    // Zero has to leave before the range check, or "0e99999" would be refused as too large.
    if (m == 0) return Decimal();
    // The mantissa is at least 1 here, so more than 38 further places are beyond the range. The
    // check also bounds the argument of pow10.
    if (scale < -detail::kMaxPow10) return std::nullopt;
    if (scale < 0) {
        __int128 out;
        if (__builtin_mul_overflow(m, detail::pow10(-scale), &out)) return std::nullopt;
        m = out;
        scale = 0;
    }
    return Decimal::fromParts(n.negative ? -m : m, scale);
}

}  // namespace

// Gives nothing both for text that is no number and for a number too large to build. A caller that
// must tell them apart asks IsNumber as well, as fitsNumberType does.
std::optional<Decimal> detail::decimalOfText(std::string_view text) {
    auto n = detail::readNumber(text);
    if (!n) return std::nullopt;
    return decimalOf(*n);
}

namespace {

__int128 wholeOf(const Decimal& d) {
    return d.mantissa() / detail::pow10(d.scale());
}

// Parses straight into F, so a single is rounded once from the text and not a second time by way
// of a double.
template <typename F>
F floatOf(std::string_view text) {
    auto n = detail::readNumber(text);
    if (!n) return 0;
    const std::string plain = n->plain();
    F v = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ec != std::errc()) return 0;
    return n->percent ? v / F(100) : v;
}

}  // namespace

int64_t clampToInt64(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // 2^63 is exact in a double; every double below it converts.
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Infinity and NaN pass through. A finite number too large for a single, such as 1e39, becomes the
// largest single of its sign.
float clampToFloat(double v) {
    if (std::isnan(v) || std::isinf(v)) return static_cast<float>(v);
    const double most = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -most, most));
}

bool fitsNumberType(const Value& v, Type t) {
    const auto& data = v.data();
    if (t == Type::Real) {
        // Integers and nulls leave x at 0 and so fit: every int64_t lies within a single's range.
        double x = 0;
        if (auto* f = std::get_if<double>(&data))
            x = *f;
        else if (auto* dec = std::get_if<Decimal>(&data))
            x = dec->toDouble();
        else if (auto* text = std::get_if<std::string>(&data))
            x = Double(*text);
        return std::isnan(x) || std::fabs(x) <= std::numeric_limits<float>::max();
    }
    if (t == Type::Decimal) {
        if (auto* f = std::get_if<double>(&data)) return std::isnan(*f) || std::fabs(*f) < 1e38;
        if (auto* dec = std::get_if<Decimal>(&data)) return !dec->overflowed();
        if (auto* text = std::get_if<std::string>(&data)) {
            auto x = detail::decimalOfText(*text);
            return !IsNumber(*text) || (x && !x->overflowed());
        }
        return true;
    }
    // The unsigned types leave lo at 0. 128 bits hold the bounds of every width and any double the
    // test below lets through.
    __int128 lo = 0, hi = 0;
    switch (t) {
        case Type::Integer:
            lo = INT16_MIN, hi = INT16_MAX;
            break;
        case Type::UInt:
            hi = UINT16_MAX;
            break;
        case Type::Long:
            lo = INT32_MIN, hi = INT32_MAX;
            break;
        case Type::ULong:
            hi = UINT32_MAX;
            break;
        case Type::LongLong:
            lo = INT64_MIN, hi = INT64_MAX;
            break;
        default:
            return true;
    }
    __int128 whole = 0;
    if (auto* i = std::get_if<int64_t>(&data)) {
        whole = *i;
    } else if (auto* f = std::get_if<double>(&data)) {
        const double w = std::trunc(*f);
        if (!std::isfinite(w) || std::fabs(w) >= 1e38) return false;
        whole = static_cast<__int128>(w);
    } else if (auto* dec = std::get_if<Decimal>(&data)) {
        whole = wholeOf(*dec);
    } else if (auto* text = std::get_if<std::string>(&data)) {
        whole = wholeOf(Dec(*text));
    } else {
        return true;
    }
    // Only the whole part is judged: 32767.9 fits Integer, 32768 does not, and -0.5 fits UInt as
    // 0.
    return whole >= lo && whole <= hi;
}

bool IsNumber(std::string_view text) {
    return detail::readNumber(text).has_value();
}

Decimal Dec(std::string_view text) {
    auto n = detail::readNumber(text);
    if (!n) return Decimal();
    return decimalOf(*n).value_or(Decimal());
}

// Goes through the exact decimal, then wraps: "1.9" gives 1 and "40000" gives -25536.
int16_t Integer(std::string_view text) {
    return static_cast<int16_t>(detail::wrapToType(wholeOf(Dec(text)), Type::Integer));
}

int32_t Long(std::string_view text) {
    return static_cast<int32_t>(detail::wrapToType(wholeOf(Dec(text)), Type::Long));
}

float Real(std::string_view text) {
    return floatOf<float>(text);
}
double Double(std::string_view text) {
    return floatOf<double>(text);
}

}  // namespace vt
