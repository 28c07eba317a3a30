// The exact decimal of the values module: a 128-bit mantissa and a scale of 0 to 18 places. Sums,
// differences and products are exact while they fit; when a result would not fit 128 bits the operands lose
// their last places (rounded half away from zero) instead of wrapping. A whole part beyond 38 digits is the
// overflow value, which stays overflowed through every further operation, so money never turns into
// garbage and the caller can refuse it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "text/invariant.h"
#include "value/value.h"
#include "value/value_internal.h"

namespace vt {

namespace detail {

__int128 pow10(int n) {
    static const auto table = [] {
        struct T {
            __int128 v[kMaxPow10 + 1];
        } t{};
        t.v[0] = 1;
        for (int i = 1; i <= kMaxPow10; ++i) t.v[i] = t.v[i - 1] * 10;
        return t;
    }();
    VT_ASSERT(n >= 0 && n <= kMaxPow10, "a power of ten beyond what a 128-bit mantissa holds");
    return table.v[n];
}

}  // namespace detail

namespace {

constexpr __int128 kInt128Max = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);
constexpr __int128 kInt128Min = -kInt128Max - 1;

// Divides by 10^digits and rounds half away from zero. Digits beyond 38 leave nothing.
__int128 divRound(__int128 m, int digits) {
    if (digits <= 0) return m;
    if (digits > detail::kMaxPow10) return 0;
    const __int128 div = detail::pow10(digits);
    __int128 q = m / div;
    __int128 r = m % div;
    if (r < 0) r = -r;
    // r >= div / 2, written so that it cannot overflow
    if (r >= div - r) q += (m < 0 ? -1 : 1);
    return q;
}

// m * 10^digits, or nothing when it would not fit.
std::optional<__int128> mulPow10(__int128 m, int digits) {
    if (digits <= 0) return m;
    if (m == 0) return m;
    if (digits > detail::kMaxPow10) return std::nullopt;
    __int128 out;
    if (__builtin_mul_overflow(m, detail::pow10(digits), &out)) return std::nullopt;
    return out;
}

// Brings two decimals to one scale. Prefers raising the smaller scale; when that would overflow, the larger
// scale is rounded down instead.
int align(const Decimal& a, const Decimal& b, __int128& ma, __int128& mb) {
    int s = std::max(a.scale(), b.scale());
    for (;; --s) {
        auto xa = a.scale() <= s ? mulPow10(a.mantissa(), s - a.scale())
                                 : std::optional<__int128>(divRound(a.mantissa(), a.scale() - s));
        auto xb = b.scale() <= s ? mulPow10(b.mantissa(), s - b.scale())
                                 : std::optional<__int128>(divRound(b.mantissa(), b.scale() - s));
        if ((xa && xb) || s == 0) {
            ma = xa.value_or(a.mantissa() < 0 ? kInt128Min : kInt128Max);
            mb = xb.value_or(b.mantissa() < 0 ? kInt128Min : kInt128Max);
            return s;
        }
    }
}

// Sum or difference with the overflow guard: on overflow both sides give up one place and try again.
Decimal addSub(const Decimal& a, const Decimal& b, bool subtract) {
    __int128 ma, mb;
    int s = align(a, b, ma, mb);
    for (;;) {
        __int128 out;
        bool overflow =
            subtract ? __builtin_sub_overflow(ma, mb, &out) : __builtin_add_overflow(ma, mb, &out);
        if (!overflow) return Decimal::fromParts(out, s);
        if (s == 0) {
            const bool negative = subtract ? (ma < mb) : (ma < 0);
            return Decimal::fromParts(negative ? kInt128Min + 1 : kInt128Max, 0);
        }
        ma = divRound(ma, 1);
        mb = divRound(mb, 1);
        --s;
    }
}

unsigned __int128 magnitude(__int128 m) {
    return m < 0 ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(m)
                 : static_cast<unsigned __int128>(m);
}

}  // namespace

Decimal::Decimal(long long units) : mantissa_(units), scale_(0) {}

bool Decimal::overflowed() const {
    return scale_ == 0 && magnitude(mantissa_) >= static_cast<unsigned __int128>(detail::pow10(38));
}

Decimal Decimal::overflow(bool negative) {
    Decimal d;
    d.mantissa_ = negative ? kInt128Min + 1 : kInt128Max;
    return d;
}

Decimal Decimal::fromParts(__int128 mantissa, int scale) {
    Decimal d;
    if (scale > kMaxScale) {
        mantissa = divRound(mantissa, scale - kMaxScale);
        scale = kMaxScale;
    } else if (scale < 0) {
        auto up = mulPow10(mantissa, -scale);
        mantissa = up.value_or(mantissa < 0 ? kInt128Min + 1 : kInt128Max);
        scale = 0;
    }
    d.mantissa_ = mantissa;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::fromDouble(double v, int scale) {
    if (!std::isfinite(v)) return Decimal();
    scale = std::clamp(scale, 0, kMaxScale);
    if (std::fabs(v) >= 1e38) return fromParts(v < 0 ? kInt128Min + 1 : kInt128Max, 0);
    // The binary value printed with more places than asked is exact up to the digit that decides the
    // rounding, so half away from zero is decided on the true value and not on a rounded print.
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, "%.*f", scale + 20, v);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return Decimal();
    const char* p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    // Whole digits and places together stay within the 38 digits the mantissa holds.
    int whole = 0;
    while (p[whole] >= '0' && p[whole] <= '9') ++whole;
    scale = std::min(scale, std::max(0, detail::kMaxPow10 - whole));
    __int128 m = 0;
    while (*p >= '0' && *p <= '9') m = m * 10 + (*p++ - '0');
    if (*p == '.') ++p;
    for (int i = 0; i < scale; ++i) m = m * 10 + (*p++ - '0');
    if (*p >= '5') ++m;
    Decimal d = fromParts(negative ? -m : m, scale);
    return d.normalized();
}

Decimal Decimal::operator-() const {
    if (overflowed()) return overflow(mantissa_ > 0);
    return fromParts(-mantissa_, scale_);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    __int128 m = 0;
    int scale = 0, digits = 0, significant = 0;
    bool point = false, roundUp = false, dropped = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (!point) {
            if (significant > 0 || c != '0') ++significant;
            if (significant > detail::kMaxPow10) return std::nullopt;
            m = m * 10 + (c - '0');
        } else if (scale < kMaxScale && significant < detail::kMaxPow10) {
            if (significant > 0 || c != '0') ++significant;
            m = m * 10 + (c - '0');
            ++scale;
        } else if (!dropped) {
            // first place that does not fit decides the rounding
            dropped = true;
            roundUp = c >= '5';
        }
    }
    if (digits == 0) return std::nullopt;
    if (roundUp) ++m;
    return fromParts(negative ? -m : m, scale);
}

Decimal Decimal::round(int places) const {
    if (places >= scale_) return *this;
    // negative places give a negative scale, which fromParts turns back into whole tens, hundreds, ...
    return fromParts(divRound(mantissa_, scale_ - places), places);
}

Decimal Decimal::truncate(int places) const {
    if (places >= scale_) return *this;
    const int digits = scale_ - places;
    __int128 q = digits > detail::kMaxPow10 ? 0 : mantissa_ / detail::pow10(digits);
    return fromParts(q, places);
}

Decimal Decimal::normalized() const {
    Decimal d = *this;
    if (d.mantissa_ == 0) {
        d.scale_ = 0;
        return d;
    }
    while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
        d.mantissa_ /= 10;
        --d.scale_;
    }
    return d;
}

double Decimal::toDouble() const {
    VT_ASSERT(scale_ >= 0 && scale_ <= kMaxScale, "a decimal with places beyond 0..18");
    // Both operands exact in a double: one correctly rounded division gives the nearest double.
    if (magnitude(mantissa_) < (static_cast<unsigned __int128>(1) << 53)) {
        static constexpr double kPow[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                          1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        return static_cast<double>(static_cast<int64_t>(mantissa_)) / kPow[scale_];
    }
    return std::strtod(toString().c_str(), nullptr);
}

long long Decimal::toLongLong() const {
    __int128 whole = mantissa_ / detail::pow10(scale_);
    if (whole > std::numeric_limits<long long>::max()) return std::numeric_limits<long long>::max();
    if (whole < std::numeric_limits<long long>::min()) return std::numeric_limits<long long>::min();
    return static_cast<long long>(whole);
}

std::string Decimal::toString() const {
    char buf[64];
    char* end = buf + sizeof buf;
    char* p = end;
    unsigned __int128 u = magnitude(mantissa_);
    int written = 0;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(u % 10));
        u /= 10;
        if (++written == scale_) *--p = '.';
    } while (u != 0 || written < scale_);
    if (scale_ > 0 && *p == '.') *--p = '0';
    if (mantissa_ < 0) *--p = '-';
    return std::string(p, end);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    if (a.overflowed() || b.overflowed()) return Decimal::overflow((a.overflowed() ? a : b).sign() < 0);
    return addSub(a, b, false);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    if (a.overflowed()) return Decimal::overflow(a.sign() < 0);
    if (b.overflowed()) return Decimal::overflow(b.sign() > 0);
    return addSub(a, b, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    if (a.overflowed() || b.overflowed()) return Decimal::overflow((a.sign() < 0) != (b.sign() < 0));
    __int128 ma = a.mantissa_, mb = b.mantissa_;
    int sa = a.scale_, sb = b.scale_;
    for (;;) {
        __int128 out;
        if (!__builtin_mul_overflow(ma, mb, &out)) return Decimal::fromParts(out, sa + sb);
        if (sa == 0 && sb == 0) {
            const bool negative = (ma < 0) != (mb < 0);
            return Decimal::fromParts(negative ? kInt128Min + 1 : kInt128Max, 0);
        }
        // give up the last place of the operand with more places
        if (sa >= sb) {
            ma = divRound(ma, 1);
            --sa;
        } else {
            mb = divRound(mb, 1);
            --sb;
        }
    }
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mantissa_ == 0) return Decimal();
    if (a.overflowed() || b.overflowed()) return Decimal::overflow((a.sign() < 0) != (b.sign() < 0));
    // |a| / |b| by long division, one place at a time, up to 18 places (fewer when the quotient would
    // not fit), the remainder deciding the last place.
    const unsigned __int128 den = magnitude(b.mantissa_);
    unsigned __int128 num = magnitude(a.mantissa_);
    int exp = Decimal::kMaxScale + b.scale_ - a.scale_;  // 10^exp more places to take
    VT_ASSERT(exp >= 0, "a dividend with more places than a decimal holds");
    unsigned __int128 q = num / den;
    unsigned __int128 r = num % den;
    constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(kInt128Max) / 10;
    constexpr unsigned __int128 kTimesTenFits = ~static_cast<unsigned __int128>(0) / 10;
    int taken = 0;
    while (taken < exp && q <= kLimit) {
        // The next place: r * 10 / den, and r * 10 % den as the new remainder. A divisor of 38 digits
        // leaves a remainder whose tenfold does not fit 128 bits; the place is then taken as ten additions
        // of r, each below 2^128 since r and the running sum stay below den.
        unsigned __int128 digit = 0;
        if (r <= kTimesTenFits) {
            r *= 10;
            digit = r / den;
            r %= den;
        } else {
            unsigned __int128 sum = 0;
            for (int k = 0; k < 10; ++k) {
                sum += r;
                if (sum >= den) {
                    sum -= den;
                    ++digit;
                }
            }
            r = sum;
        }
        VT_ASSERT(digit < 10 && r < den,
                  "a place of a quotient is one digit, its remainder below the divisor");
        q = q * 10 + digit;
        ++taken;
    }
    if (r >= den - r) ++q;
    if (q > static_cast<unsigned __int128>(kInt128Max)) q = static_cast<unsigned __int128>(kInt128Max);
    __int128 m = static_cast<__int128>(q);
    if ((a.mantissa_ < 0) != (b.mantissa_ < 0)) m = -m;
    const int scale = Decimal::kMaxScale - (exp - taken);
    return Decimal::fromParts(m, scale).normalized();
}

bool operator==(const Decimal& a, const Decimal& b) {
    return (a <=> b) == 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.scale_ == b.scale_) return a.mantissa_ <=> b.mantissa_;
    // Whole parts first, then the fractions at 18 places; neither step can overflow.
    const __int128 wa = a.mantissa_ / detail::pow10(a.scale_);
    const __int128 wb = b.mantissa_ / detail::pow10(b.scale_);
    if (wa != wb) return wa <=> wb;
    const __int128 fa =
        (a.mantissa_ % detail::pow10(a.scale_)) * detail::pow10(Decimal::kMaxScale - a.scale_);
    const __int128 fb =
        (b.mantissa_ % detail::pow10(b.scale_)) * detail::pow10(Decimal::kMaxScale - b.scale_);
    return fa <=> fb;
}

}  // namespace vt
