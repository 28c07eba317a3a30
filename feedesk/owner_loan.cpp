#include "owner_loan.h"

#include <string>

#include "next_key.h"
#include "of_relativemonth.h"
#include "plate_carried.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/document_number.h"

std::vector<owner_loan_instalment> owner_loan_plan(const vt::Decimal& total, long count, vt::Date first,
                                                   long interval) {
    std::vector<owner_loan_instalment> plan;
    const vt::Decimal share = (total / vt::Decimal(count)).truncate(2);
    vt::Decimal given;
    for (long k = 1; k <= count; ++k) {
        owner_loan_instalment line;
        line.qihao = k;
        line.jine = k < count ? share : total - given;
        given = given + line.jine;
        line.date = of_relativemonth(first, (k - 1) * interval).value_or(first);
        plan.push_back(line);
    }
    return plan;
}

money_answer<long> owner_loan_save(vt::Transaction& tx, vt::dw::DataStore& loan, vt::dw::DataStore& lines,
                                   const std::optional<std::string>& plateRead) {
    bool renamed = false;
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kOwnerLoans, {"cheliang_haikuanjihua", "id"},
        [&]() -> std::optional<std::string> {
            // The loan and its instalments name the vehicle by the plate the window read: one changed
            // meanwhile at another desk would leave them under a plate no vehicle carries. Nothing is
            // stored then.
            const std::optional<bool> changed =
                plate_changed(tx, {{loan.getItem(1, "danganhao"),
                                    plateRead ? *plateRead : loan.getItem(1, "chehao").toString()}});
            renamed = changed.value_or(false);
            if (!changed || renamed) return std::nullopt;
            return next_key_number(tx, "cheliang_haikuanjihua", "id");
        },
        [&](const std::string& number) {
            const long id = std::stol(number);
            const money_answer<long> first = next_key(tx, "cheliang_haikuanjihua_mingxi", "id");
            if (!first.ok()) return false;
            loan.setItem(1, "id", vt::Value(id));
            if (loan.update(true, false) != 1) return false;
            for (long row = 1; row <= lines.rowCount(); ++row) {
                lines.setItem(row, "id", vt::Value(first.payload + row - 1));
                lines.setItem(row, "parentid", vt::Value(id));
            }
            return lines.update(true, false) == 1;
        });
    if (!stored) return renamed ? money_result::changed() : money_result::failed(tx);
    loan.resetUpdate();
    lines.resetUpdate();
    return {money_result::done(), std::stol(*stored)};
}

money_result owner_loan_zuofei(vt::Transaction& tx, long id, bool restore) {
    const vt::Value n(id);
    const vt::Value to(restore ? 0 : 1);
    // The loans' lock first, as the repayment takes it, and the instalments before the loan, the order the
    // repayment writes them in: a repayment at another desk waits for the void (or the void for it), and
    // the second then finds the loan as the first left it.
    if (tx.lockSeries(series::kOwnerLoans) != 0) return money_result::failed(tx);
    if (tx.execute("update cheliang_haikuanjihua_mingxi set bz_zuofei = :t where parentid = :n", {to, n}) < 0)
        return money_result::failed(tx);
    // The loan's state is checked by its own update; a loan not in it answers changed, and the caller's
    // rollback takes the instalments back.
    const std::string state = restore ? "bz_zuofei = 1" : "bz_zuofei <> 1";
    return money_result::written(
        tx,
        tx.execute("update cheliang_haikuanjihua set bz_zuofei = :t where id = :n and " + state, {to, n}));
}

money_result owner_loan_purge(vt::Transaction& tx, const vt::Value& id) {
    if (tx.lockSeries(series::kOwnerLoans) != 0) return money_result::failed(tx);
    const money_result loan = money_result::written(
        tx, tx.execute("delete from cheliang_haikuanjihua where id = :id and bz_zuofei = 1", {id}));
    if (!loan.ok()) return loan;
    if (tx.execute("delete from cheliang_haikuanjihua_mingxi where parentid = :id and bz_zuofei = 1", {id}) <
        0)
        return money_result::failed(tx);
    return money_result::done();
}

money_result owner_loan_repay(vt::Transaction& tx, vt::dw::DataStore& instalments) {
    if (instalments.rowCount() < 1) return money_result::failed(tx);
    const vt::Value loan = instalments.getItem(1, "parentid");
    // The loan's repaid sum is read under the loans' lock: a repayment of another instalment at another
    // desk meanwhile is counted, never lost.
    if (tx.lockSeries(series::kOwnerLoans) != 0) return money_result::failed(tx);
    instalments.setTransObject(tx);
    money_result outcome = row_update(instalments, tx, false);
    if (outcome.ok()) {
        outcome =
            row_act(tx,
                    "update cheliang_haikuanjihua set yihaiqiankuan = (select coalesce(sum(jine), 0) from "
                    "cheliang_haikuanjihua_mingxi where parentid = :id and bz_zuofei = 0 and bz_yihaikuan = "
                    "1) where id = :id and bz_zuofei = 0",
                    {loan, loan});
        if (outcome.state == money_result::status::changed) row_changed_message();
    }
    if (!outcome.ok()) return outcome;
    // Left uncommitted, the marks' flags come back when the unit of work rolls back.
    instalments.resetUpdate();
    return money_result::done();
}
