// loan_calculation: the money of a car loan, apart from any window. The contract's figures (monthly
// payment, total interest, total to repay) that the contract windows propose as the terms are typed, and
// the instalments (principal, interest, amount) that the repayment schedule is generated from. All of it
// is decimal arithmetic; amounts are rounded to the cent, halves away from zero.
//
// The stored rate fdn_ajll is a monthly rate in per mille: every reader hands these functions
// loan_monthly_rate(fdn_ajll), the fraction per month (5 gives 0.005).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "value/value.h"

// The monthly rate as a fraction from the stored per-mille rate; null stays null.
vt::Value loan_monthly_rate(const vt::Value& fdn_ajll);

// What the contract form shows: fdn_ygk, fdn_hklx and fdn_hkze.
struct LoanFigures {
    vt::Value ygk;   // the level payment of an equal-instalment loan, unrounded; 0 for any other method
    vt::Value hklx;  // the sum of the monthly interests, each rounded to the cent before it is added
    vt::Value hkze;  // hklx + the loan amount
};

// The figures of a loan of `p` over `n` monthly instalments at the monthly rate `r` (a fraction) repaid by
// `hkfs`: "0" equal instalments, "1" equal principal parts (a decreasing instalment); any other method
// gives no payment and no interest. A null n or n <= 0 gives no payment and no interest either. A null p
// or r makes every figure it enters null. nullopt when the annuity's divisor is zero (a rate of -100 %),
// where the figures cannot be formed.
std::optional<LoanFigures> loan_figures(const vt::Value& n, const vt::Value& r, const vt::Value& p,
                                        const vt::Value& hkfs);

// One instalment of a repayment schedule.
struct LoanInstalment {
    vt::Decimal principal;  // fdn_yjbj
    vt::Decimal interest;   // fdn_yjlx
    vt::Decimal amount;     // fdn_yjje
};

// The n instalments of a loan of `p` at the monthly rate `r` repaid by `hkfs` ("0" or "1"). The last
// instalment takes the principal still owed, so that the principals add up to p exactly: an equal-
// instalment loan keeps its level amount there and settles the rounding in the interest (without interest
// it pays the remainder, its interest staying 0), a decreasing one keeps its interest and pays principal +
// interest. Any other method repeats the previous amounts (zero)
// and settles the whole principal in the last instalment. Empty when n <= 0.
std::vector<LoanInstalment> loan_instalments(const vt::Decimal& p, int n, const vt::Decimal& r,
                                             const std::string& hkfs);
