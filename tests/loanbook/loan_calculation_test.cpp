// The money of a car loan against worked examples: the contract's figures for both methods and the odd
// inputs, and the schedule's instalments, whose principals add up to the loan to the cent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loan_calculation.h"

namespace {

// The text must be a valid number, as the parse result is taken without a check.
vt::Decimal dec(const char* text) {
    return *vt::Decimal::parse(text);
}

// Adding 0.00 gives a whole number its two decimals, so 0 reads "0.00". Null keeps a text of its
// own, which sets a missing figure apart from a zero one.
std::string money(const vt::Value& v) {
    return v.isNull() ? "null" : (v.toDecimal() + dec("0.00")).round(2).toString();
}

struct FiguresCase {
    const char* name;
    // Number of instalments, monthly rate as a fraction, loan amount, and method: "0" for level
    // payments, "1" for equal principal. They are values and not numbers because each of them can
    // be null.
    vt::Value n, r, p, hkfs;
    // The level payment, which stays 0.00 for equal principal, as its payments differ from month
    // to month. Next come the total interest and the total to repay, which is the loan plus that
    // interest.
    const char* ygk;
    const char* hklx;
    const char* hkze;
};

TEST(LoanFigures, WorkedExamples) {
    const vt::Value p = dec("100000.00");
    const vt::Value r = dec("0.005");
    const std::vector<FiguresCase> cases = {
        {"annuity", 12, r, p, "0", "8606.64", "3279.73", "103279.73"},
        {"equal principal shows no payment", 12, r, p, "1", "0.00", "3250.00", "103250.00"},
        {"annuity without interest", 12, dec("0"), p, "0", "8333.33", "0.00", "100000.00"},
        {"no instalments", 0, r, p, "0", "0.00", "0.00", "100000.00"},
        {"null instalments", vt::Value(), r, p, "1", "0.00", "0.00", "100000.00"},
        {"unknown method", 12, r, p, "2", "0.00", "0.00", "100000.00"},
        {"null method", 12, r, p, vt::Value(), "0.00", "0.00", "100000.00"},
        {"null amount", 12, r, vt::Value(), "0", "null", "null", "null"},
        {"null rate, equal principal", 12, vt::Value(), p, "1", "0.00", "null", "null"},
        {"one instalment", 1, r, dec("1000.00"), "0", "1005.00", "5.00", "1005.00"},
    };
    for (const FiguresCase& c : cases) {
        const auto f = loan_figures(c.n, c.r, c.p, c.hkfs);
        // There may be no figures at all, so this must hold before f is used.
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(money(f->ygk), c.ygk) << c.name;
        EXPECT_EQ(money(f->hklx), c.hklx) << c.name;
        EXPECT_EQ(money(f->hkze), c.hkze) << c.name;
    }
}

TEST(LoanFigures, StoredRateIsPerMilleAMonthAndAFullLossOfRateFormsNoFigures) {
    // Stored rates are divided by 1000, so 5 becomes 0.005.
    EXPECT_EQ(loan_monthly_rate(dec("5")).toDecimal(), dec("0.005"));
    EXPECT_EQ(loan_monthly_rate(dec("6.250")).toDecimal(), dec("0.00625"));
    EXPECT_TRUE(loan_monthly_rate(vt::Value()).isNull());
    // A rate of -1 makes the growth factor 1 + r zero, and the result is empty instead of a set of
    // figures.
    EXPECT_FALSE(loan_figures(12, dec("-1"), dec("1000"), "0"));
}

struct Row {
    // The instalment number, counted from 1.
    int j;
    const char* principal;
    const char* interest;
    const char* amount;
};

// Checks just the rows listed, so a long schedule can be tested by its first and last ones. Each
// figure is rounded by itself, so the cents need not add up: 8333.33 and 458.33 go with an amount
// of 8791.67.
void expectRows(const std::vector<LoanInstalment>& got, const std::vector<Row>& want, const char* what) {
    for (const Row& w : want) {
        ASSERT_LE(w.j, static_cast<int>(got.size())) << what;
        const LoanInstalment& g = got[static_cast<size_t>(w.j - 1)];
        EXPECT_EQ(g.principal.round(2).toString(), w.principal) << what << " #" << w.j;
        EXPECT_EQ(g.interest.round(2).toString(), w.interest) << what << " #" << w.j;
        EXPECT_EQ(g.amount.round(2).toString(), w.amount) << what << " #" << w.j;
    }
}

struct Totals {
    vt::Decimal principal = 0, interest = 0, amount = 0;
};

// Adds the figures unrounded; rounding is left to the caller.
Totals sum(const std::vector<LoanInstalment>& rows) {
    Totals t;
    for (const LoanInstalment& i : rows) {
        t.principal = t.principal + i.principal;
        t.interest = t.interest + i.interest;
        t.amount = t.amount + i.amount;
    }
    return t;
}

TEST(LoanInstalments, AnnuityKeepsTheLevelAmountAndSettlesTheRoundingInTheLastInterest) {
    const auto rows = loan_instalments(dec("100000.00"), 12, dec("0.005"), "0");
    ASSERT_EQ(rows.size(), 12u);
    expectRows(rows,
               {{1, "8106.64", "500.00", "8606.64"},
                {2, "8147.17", "459.47", "8606.64"},
                {11, "8521.21", "85.43", "8606.64"},
                {12, "8563.87", "42.77", "8606.64"}},
               "annuity");
    const Totals t = sum(rows);
    EXPECT_EQ(t.principal.round(2).toString(), "100000.00");
    EXPECT_EQ(t.interest.round(2).toString(), "3279.68");
    EXPECT_EQ(t.amount.round(2).toString(), "103279.68");
}

// Eleven principals of 8333.33 make 91666.63, so the last one is 8333.37. Its interest is not
// lowered to make up for that, and the amounts come to 103250.04, four cents over the contract's
// total.
TEST(LoanInstalments, EqualPrincipalKeepsTheLastInterestAndPaysTheRemainder) {
    const auto rows = loan_instalments(dec("100000.00"), 12, dec("0.005"), "1");
    ASSERT_EQ(rows.size(), 12u);
    expectRows(rows,
               {{1, "8333.33", "500.00", "8833.33"},
                {2, "8333.33", "458.33", "8791.67"},
                {11, "8333.33", "83.33", "8416.67"},
                {12, "8333.37", "41.67", "8375.04"}},
               "equal principal");
    const Totals t = sum(rows);
    EXPECT_EQ(t.principal.round(2).toString(), "100000.00");
    EXPECT_EQ(t.interest.round(2).toString(), "3250.00");
    EXPECT_EQ(t.amount.round(2).toString(), "103250.04");
}

TEST(LoanInstalments, PrincipalsAlwaysAddUpToTheLoan) {
    struct Case {
        const char* p;
        int n;
        const char* r;
        const char* hkfs;
    };
    // Covers a zero rate, long schedules in which rounding can pile up, both methods and the
    // unknown method "9", which still has to pay back the loan.
    for (const Case& c : std::vector<Case>{{"100000.00", 12, "0", "0"},
                                           {"99999.99", 36, "0.00475", "0"},
                                           {"12345.67", 360, "0.0041", "0"},
                                           {"12345.67", 360, "0.0041", "1"},
                                           {"1000.01", 7, "0.01", "1"},
                                           {"500.00", 3, "0.005", "9"}}) {
        const auto rows = loan_instalments(dec(c.p), c.n, dec(c.r), c.hkfs);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.n)) << c.p << "/" << c.n << "/" << c.hkfs;
        // Compared without rounding, which can hold because every principal is already in whole
        // cents, as the next line checks.
        EXPECT_EQ(sum(rows).principal, dec(c.p)) << c.p << "/" << c.n << "/" << c.hkfs;
        for (const LoanInstalment& i : rows) EXPECT_EQ(i.principal.round(2), i.principal) << c.p;
    }
    // Without interest every amount is P / n at the cent, and the last one is the remainder: no instalment
    // carries a negative interest.
    expectRows(loan_instalments(dec("100000.00"), 12, dec("0"), "0"),
               {{1, "8333.33", "0.00", "8333.33"}, {12, "8333.37", "0.00", "8333.37"}}, "no interest");
    // No instalments give an empty schedule, not a division by zero.
    EXPECT_TRUE(loan_instalments(dec("100000.00"), 0, dec("0.005"), "0").empty());
}

}  // namespace
