// loan_calculation: the annuity, the monthly interests and the instalments of a car loan.
#include "loan_calculation.h"

namespace {

using vt::Decimal;

Decimal round2(const Decimal& x) {
    return x.round(2);
}

// base^e for a whole e >= 0; the products keep the runtime's 18 decimal places.
Decimal power(const Decimal& base, long long e) {
    // An exponent of 0 skips the loop and gives 1.
    Decimal out = 1;
    for (long long i = 0; i < e; ++i) out = out * base;
    return out;
}

// The level payment of an annuity: P / n without interest, else P * r / (1 - (1 + r)^-n). nullopt when
// the divisor is zero.
std::optional<Decimal> levelPayment(const Decimal& p, long long n, const Decimal& r) {
    // Without interest the divisor below would be 1 - 1 = 0, so this case is a plain division.
    if (r.isZero()) return p / Decimal(n);
    const Decimal grown = power(Decimal(1) + r, n);
    if (grown.isZero()) return std::nullopt;
    // With p = 1200, n = 12 and r = 0.01, grown is about 1.126825, the divisor about 0.112551 and
    // the payment about 106.6185.
    const Decimal divisor = Decimal(1) - Decimal(1) / grown;
    if (divisor.isZero()) return std::nullopt;
    return p * (r / divisor);
}

// The interest of month j of an equal-instalment loan: r times the balance still owed before it.
Decimal annuityInterest(const Decimal& p, const Decimal& r, const Decimal& a, const Decimal& grownBefore) {
    // The balance before month j is p * g - a * (g - 1) / r with g = grownBefore; multiplied by r
    // and rearranged, the division by r drops out, so a zero rate works too. For p = 1200, r =
    // 0.01 and a = 106.6185, month 1 (g = 1) gives 12.00 and month 2 (g = 1.01) gives 12 -
    // 0.946185, rounded to 11.05.
    return round2(p * r - (a - p * r) * (grownBefore - Decimal(1)));
}

}  // namespace

vt::Value loan_monthly_rate(const vt::Value& fdn_ajll) {
    if (fdn_ajll.isNull()) return {};
    return fdn_ajll.toDecimal() / Decimal(1000);
}

std::optional<LoanFigures> loan_figures(const vt::Value& n, const vt::Value& r, const vt::Value& p,
                                        const vt::Value& hkfs) {
    const std::string method = hkfs.isNull() ? std::string() : hkfs.toString();
    const long long count = n.isNull() ? 0 : n.toInt64();
    const bool known = method == "0" || method == "1";
    // These defaults are the answer for an unknown method or no instalments: nothing to pay
    // monthly, no interest, and the loan amount itself as the total, null when p is null.
    LoanFigures out{Decimal(0), Decimal(0), p.isNull() ? vt::Value() : vt::Value(p.toDecimal())};
    if (!known || count <= 0) return out;
    if (p.isNull() || r.isNull()) {
        // Method "1" has no level payment, so its 0 stands even when p or r is null.
        if (method == "0") out.ygk = vt::Value();
        out.hklx = vt::Value();
        out.hkze = vt::Value();
        return out;
    }
    const Decimal principal = p.toDecimal();
    const Decimal rate = r.toDecimal();
    Decimal interest = 0;
    if (method == "0") {
        const std::optional<Decimal> a = levelPayment(principal, count, rate);
        if (!a) return std::nullopt;
        out.ygk = *a;
        Decimal grownBefore = 1;  // (1 + r)^(j - 1)
        for (long long j = 1; j <= count; ++j) {
            interest = interest + annuityInterest(principal, rate, *a, grownBefore);
            grownBefore = grownBefore * (Decimal(1) + rate);
        }
    } else {
        // The part stays unrounded; only each month's interest is rounded. For 1200 over 12 months
        // at 0.01 the interests run 12, 11, down to 1, together 78, so the total is 1278.
        const Decimal part = principal / Decimal(count);
        for (long long j = 1; j <= count; ++j)
            interest = interest + round2((principal - part * Decimal(j - 1)) * rate);
    }
    out.hklx = interest;
    out.hkze = interest + principal;
    return out;
}

std::vector<LoanInstalment> loan_instalments(const vt::Decimal& p, int n, const vt::Decimal& r,
                                             const std::string& hkfs) {
    std::vector<LoanInstalment> rows;
    if (n <= 0) return rows;
    rows.reserve(static_cast<size_t>(n));
    const Decimal one = 1;
    std::optional<Decimal> level;
    if (hkfs == "0") {
        level = levelPayment(p, n, r);
        // An annuity that cannot be formed answers the same empty list as n <= 0.
        if (!level) return rows;
    }
    Decimal remaining = p;
    Decimal grownBefore = 1;  // (1 + r)^(j - 1)
    LoanInstalment cur{0, 0, 0};
    for (int j = 1; j <= n; ++j) {
        if (hkfs == "1") {
            cur.principal = round2(p / Decimal(n));
            // One principal part plus the interest on the n + 1 - j parts still owed, in one
            // rounding.
            cur.amount = round2(p * (one + Decimal(n + 1 - j) * r) / Decimal(n));
            cur.interest = round2((p - p / Decimal(n) * Decimal(j - 1)) * r);
        } else if (level) {
            cur.interest = annuityInterest(p, r, *level, grownBefore);
            cur.amount = round2(*level);
            // Taken as the difference of two rounded figures, so that principal and interest add
            // up to the amount exactly.
            cur.principal = cur.amount - cur.interest;
        }
        grownBefore = grownBefore * (one + r);
        if (j < n) {
            remaining = remaining - cur.principal;
        } else {
            // Takes up what rounding left over: 100 over 3 months without interest gives 33.33,
            // 33.33 and then 33.34.
            cur.principal = remaining;
            // At a zero rate, keeping the level amount would turn the leftover cent into an
            // interest of -0.01, so there the amount follows the principal instead.
            if (level && !r.isZero()) {
                cur.interest = cur.amount - cur.principal;
            } else {
                cur.amount = cur.principal + cur.interest;
            }
        }
        rows.push_back(cur);
    }
    return rows;
}
