/*
 * Splits one fee line into at most two ledger inserts. fee_ledger_rows works out the rows from the
 * two balances without touching the database; fee_ledger_post then picks a statement for each row
 * and runs them in that order on the caller's transaction, stopping at the first failure. It
 * neither commits nor rolls back, so a clearing row written before a failed opening row stays
 * pending until the caller ends the transaction.
 */
#include "fee_ledger_posting.h"

#include "sql/transaction.h"

std::vector<fee_ledger_row> fee_ledger_rows(const vt::Value& carried, const vt::Value& balance) {
    std::vector<fee_ledger_row> rows;
    if (carried.isNull()) return rows;
    const vt::Decimal a = carried.toDecimal();
    const vt::Decimal b = balance.isNull() ? vt::Decimal(0) : balance.toDecimal();
    // Carried 100 and balance 150 give a receivable decrease (opening 100, amount 100, closing 0),
    // then a receivable increase (0, 150, 150). A carried -30 is cleared on the payable ledger
    // with amount -30.
    if (a.sign() != 0) rows.push_back({a.sign() < 0, false, a, a, vt::Decimal(0)});
    if (b.sign() != 0) rows.push_back({b.sign() < 0, true, vt::Decimal(0), b, b});
    return rows;
}

money_result fee_ledger_post(vt::Transaction& t, const fee_ledger_bill& bill, const vt::Value& fee,
                             const vt::Value& carried, const vt::Value& balance) {
    for (const fee_ledger_row& r : fee_ledger_rows(carried, balance)) {
        // The four statements differ only in table and columns; their placeholders are the same in
        // the same order, so one parameter list serves them all.
        const char* sql = r.payable ? (r.increase ? "insert into 应付款表 (车主姓名, 车牌号, 期初余额, 摘要, "
                                                    "增加付款, 应付余额, 记录时间, "
                                                    "收费编号) values (:o, :p, :a, :f, :m, :c, :t, :n)"
                                                  : "insert into 应付款表 (车主姓名, 车牌号, 期初余额, 摘要, "
                                                    "减少付款, 应付余额, 记录时间, "
                                                    "收费编号) values (:o, :p, :a, :f, :m, :c, :t, :n)")
                                    : (r.increase ? "insert into 应收款表 (车主姓名, 车牌号, 期初余额, 摘要, "
                                                    "增加欠款, 应收余额, 记录时间, "
                                                    "收费编号) values (:o, :p, :a, :f, :m, :c, :t, :n)"
                                                  : "insert into 应收款表 (车主姓名, 车牌号, 期初余额, 摘要, "
                                                    "减少欠款, 应收余额, 记录时间, "
                                                    "收费编号) values (:o, :p, :a, :f, :m, :c, :t, :n)");
        const long rc = t.execute(sql, {bill.owner, bill.plate, vt::Value(r.opening), fee,
                                        vt::Value(r.amount), vt::Value(r.closing), bill.time, bill.number});
        if (rc != 0) return money_result::failed(t);
    }
    return money_result::done();
}
