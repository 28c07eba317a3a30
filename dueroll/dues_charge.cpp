#include "dues_charge.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "dues_money.h"
#include "row_guard.h"
#include "sql/document_number.h"

namespace {

constexpr const char* kMonthNames[12] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                         "七月", "八月", "九月", "十月", "十一月", "十二月"};

money_result failed(const vt::Transaction& tx) {
    // The report of a failed statement, when one failed the charge.
    return {money_result::status::failed, tx.SQLCode.value_or(0) < 0 ? tx.SQLErrText : std::string()};
}

}  // namespace

std::string dues_charge_text(const money_result& charged) {
    if (charged.ok()) return "缴费成功!";
    if (charged.state == money_result::status::refused) return charged.error;
    if (charged.state == money_result::status::changed) return kRowChangedText;
    return "缴费失败!";
}

std::string dues_voucher_number(const vt::DateTime& at, const std::string& userid) {
    return vt::String(vt::Value(at), "yyyymmddhhmmss") + userid;
}

std::optional<vt::Value> dues_live_plan(vt::Transaction& tx, const dues_book& book, const std::string& plate,
                                        long year) {
    vt::Value id;
    const long code = tx.selectInto(
        "select id from " + std::string(book.planTable) +
            " where chehao = :p and yearwhich = :y and feiyongleixing = :t and "
            "bz_zuofei = 0",
        {vt::Value(plate), vt::Value(static_cast<int64_t>(year)), vt::Value(kServiceFeeType)}, {&id});
    if (code == 100) return vt::Value();
    if (code != 0) return std::nullopt;
    return id;
}

namespace {

// Under the charge's locks (the caller took them): the plan the window listed still the live one of the
// plate it was listed under, then the live plan of the panel's plate of the charge's year. Answers that
// plan's id; changed when the plan listed was voided, generated again or went with its plate to another
// (a plate change at another desk) since the window read it; refused with `noPlan` when the panel's
// plate has no live plan of the year.
std::variant<vt::Value, money_result> panelPlan(vt::Transaction& tx, const dues_book& book,
                                                const dues_charge& charge, const char* noPlan) {
    // It is looked for under the plate it was listed under, whatever the clerk typed over in the panel.
    if (!charge.listedPlan.isNull()) {
        const std::optional<vt::Value> listed = dues_live_plan(tx, book, charge.listedPlate, charge.year);
        if (!listed) return failed(tx);
        if (listed->isNull() || listed->toInt64() != charge.listedPlan.toInt64())
            return money_result::changed();
    }
    // The panel's plate is charged on its own live plan.
    const std::optional<vt::Value> plan = dues_live_plan(tx, book, charge.plate, charge.year);
    if (!plan) return failed(tx);
    if (plan->isNull()) return money_result::refused(noPlan);
    return *plan;
}

// The checks of a save before its amounts, in their order: the plate, the year, the live plan row of the
// year and the plan list. Answers the plan row's id, or the refusal.
std::variant<vt::Value, money_result> planToCharge(vt::Transaction& tx, const dues_book& book,
                                                   dues_charge& charge, const vt::Value& year,
                                                   bool planListed) {
    // The live plan is read under the locks the charge writes under: a plan voided or generated again
    // at another desk meanwhile is found as that desk left it.
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
    if (charge.plate.empty())
        return money_result::refused(
            " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!");
    if (year.isNull()) return money_result::refused(" 收费年不能为空，请输入收费年信息后再录入费用保存!");
    charge.year = static_cast<long>(year.toInt64());
    auto plan = panelPlan(tx, book, charge, "没有该年的服务费预缴记录,请核实!");
    if (std::holds_alternative<money_result>(plan)) return plan;
    if (!planListed) return money_result::refused("没有该年的服务费预缴记录,不能缴费");
    return plan;
}

constexpr const char* kAboveZero = "预缴记录必须大于0再保存,请核实!";

}  // namespace

money_answer<std::string> dues_charge_months(vt::Transaction& tx, const dues_book& book, dues_charge charge,
                                             const vt::Value& year, const std::array<vt::Value, 12>& amounts,
                                             bool planListed) {
    auto plan = planToCharge(tx, book, charge, year, planListed);
    if (auto* r = std::get_if<money_result>(&plan)) return *r;

    bool belowOne = false;
    charge.postings.clear();
    for (long m = 1; m <= 12; ++m) {
        const vt::Value& a = amounts[static_cast<size_t>(m - 1)];
        if (a.isNull()) continue;
        if (a.toDecimal() <= vt::Decimal(0)) belowOne = true;
        charge.postings.push_back({m, a.toDecimal()});
    }
    if (charge.postings.empty() || belowOne) return money_result::refused(kAboveZero);
    return dues_charge_book(tx, book, charge, std::get<vt::Value>(plan));
}

money_answer<std::string> dues_charge_year(vt::Transaction& tx, const dues_book& book, dues_charge charge,
                                           const vt::Value& year, const vt::Value& amount, bool planListed) {
    auto plan = planToCharge(tx, book, charge, year, planListed);
    if (auto* r = std::get_if<money_result>(&plan)) return *r;
    if (amount.isNull() || amount.toDecimal() <= vt::Decimal(0)) return money_result::refused(kAboveZero);
    charge.postings = {{12, amount.toDecimal()}};
    return dues_charge_book(tx, book, charge, std::get<vt::Value>(plan));
}

money_answer<std::string> dues_charge_start_month(vt::Transaction& tx, const dues_book& book,
                                                  dues_charge charge, long month, const vt::Decimal& amount) {
    // Decided under the locks the charge writes under, taken before the first read: a plate another desk
    // is changing is waited for, and its plan is then found under the plate it took.
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
    auto plan = panelPlan(tx, book, charge, "没有该年的管理费预缴记录,请核实!");
    if (auto* r = std::get_if<money_result>(&plan)) return *r;
    if (month < 1 || month > 12) return failed(tx);
    charge.postings = {{month, amount}};
    charge.checkDue = false;
    return dues_charge_book(tx, book, charge, std::get<vt::Value>(plan));
}

money_answer<std::string> dues_charge_book(vt::Transaction& tx, const dues_book& book,
                                           const dues_charge& charge, const vt::Value& planId) {
    const std::string plan = book.planTable;
    const std::string payments = book.paymentTable;
    // The server's time, read on the charge's own connection.
    std::optional<vt::DateTime> now;
    {
        vt::DateTime read;
        if (tx.selectInto("select distinct getdate ( ) from sysobjects", {}, {&read}) != 0) return failed(tx);
        now = read;
    }
    // Every charge of the book waits here for the one before it, and for every void, restore and
    // regeneration of its plans and the month's settling, so the checks below read what they left.
    if (!dues_lock(tx, book).ok()) return failed(tx);

    // Each month against what the plan row owes and has received.
    for (const dues_posting& p : charge.postings) {
        if (book.receivedColumn(p.month).empty()) return failed(tx);
        if (!charge.checkDue) continue;
        vt::Value due, received;
        const long read =
            tx.selectInto("select " + book.dueColumn(p.month) + ", " + book.receivedColumn(p.month) +
                              " from " + plan + " where id = :i and bz_zuofei = 0",
                          {planId}, {&due, &received});
        if (read == 100) return money_result::changed();  // voided or generated again meanwhile
        if (read != 0) return failed(tx);
        if (due.isNull() || received.isNull()) continue;
        if (!book.perMonth) {
            if (due.toDecimal() == received.toDecimal())
                return money_result::refused(std::to_string(charge.year) + "年费用已交,不用缴费");
            if (received.toDecimal() + p.amount > due.toDecimal())
                return money_result::refused("已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额");
            continue;
        }
        const std::string name = kMonthNames[p.month - 1];
        if (due.toDecimal() == received.toDecimal())
            return money_result::refused(p.month == 8 ? "八月月费用已交,不用缴费"
                                                      : name + "费用已交,不用缴费");
        if (received.toDecimal() + p.amount > due.toDecimal())
            return money_result::refused(name +
                                         "缴款和已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额");
    }

    vt::DateTime at = *now;
    const vt::Value year(static_cast<int64_t>(charge.year));
    bool planChanged = false;
    const std::optional<std::string> voucher = vt::saveWithDocumentNumber(
        tx, payments, {payments, "autoid"},
        [&]() -> std::optional<std::string> {
            // A voucher already stored moves this one on to the next second.
            for (;;) {
                int64_t taken = 0;
                if (tx.selectInto("select count(*) from " + payments + " where autoid = :v",
                                  {vt::Value(dues_voucher_number(at, charge.userid))}, {&taken}) != 0)
                    return std::nullopt;
                if (taken == 0) return dues_voucher_number(at, charge.userid);
                at = at.addSeconds(1);
            }
        },
        [&](const std::string& number) {
            for (const dues_posting& p : charge.postings) {
                const std::string column = book.receivedColumn(p.month);
                const std::string remark = book.perMonth ? "收取" + std::to_string(charge.year) + "年" +
                                                               std::to_string(p.month) + "月服务费"
                                                         : "收取" + std::to_string(charge.year) + "年服务费";
                // Only a plan row still live takes the money: one voided since it was read changed meanwhile.
                const long moved = tx.execute("update " + plan + " set " + column + " = " + column +
                                                  " + :a where id = :i and bz_zuofei = 0",
                                              {vt::Value(p.amount), planId});
                if (moved < 0) return false;
                if (tx.rowChanged()) {
                    planChanged = true;
                    return false;
                }
                if (tx.execute(
                        "insert into " + payments +
                            " (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, shoukuantime, "
                            "shoukuanren, beizhu, autoid, feiyongleixing) values (:c, :p, :y, :m, :a, :t, "
                            ":r, "
                            ":b, :v, :f)",
                        {vt::Value(charge.owner), vt::Value(charge.plate), year,
                         vt::Value(static_cast<int64_t>(p.month)), vt::Value(p.amount), vt::Value(*now),
                         vt::Value(charge.collector), vt::Value(remark), vt::Value(number),
                         vt::Value(kServiceFeeType)}) != 0)
                    return false;
                // A month the accrual charged: the payment takes what is still open off the arrears.
                int64_t paymentId = 0;
                if (tx.selectInto("select id from " + payments + " where autoid = :v and jiaokuanyue = :m",
                                  {vt::Value(number), vt::Value(static_cast<int64_t>(p.month))},
                                  {&paymentId}) != 0 ||
                    !dues_settle_payment(tx, book, planId, paymentId).ok())
                    return false;
            }
            return true;
        });
    if (planChanged) return money_result::changed();
    if (!voucher) return failed(tx);
    return {money_result::done(), *voucher};
}
