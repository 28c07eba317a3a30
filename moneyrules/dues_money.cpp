#include "dues_money.h"

#include <string>
#include <tuple>
#include <vector>

#include "arrears_change.h"
#include "next_key.h"
#include "series_names.h"

namespace {

using vt::Value;

// A statement that must touch exactly one row: done, changed (none matched) or failed.
money_result one_row(vt::Transaction& tx, long rc) {
    if (rc < 0) return money_result::failed(tx);
    if (rc != 0 || tx.SQLNRows != 1) return money_result::changed();
    return money_result::done();
}

// A read of one row: done, changed (no row in the state named) or failed.
money_result read_row(vt::Transaction& tx, long rc) {
    if (rc < 0) return money_result::failed(tx);
    if (rc == 100) return money_result::changed();
    return money_result::done();
}

// The payments of a plan: its plate, year and fee type.
constexpr const char* kOfPlan = "chepaiNO = :p and jiaokuanyear = :y and ltrim(rtrim(feiyongleixing)) = :t";

// Voids (`voiding`) or revives the arrears rows that the payments selected by `which` name, each guarded by
// its state, and moves the vehicle's arrears by each: a void raises them by what the row took off.
money_result move_arrears_rows(vt::Transaction& tx, const dues_book& book, const std::string& which,
                               const vt::Params& params, bool voiding) {
    const std::string state = voiding ? "coalesce(bz_zuofei, 0) = 0" : "bz_zuofei = 1";
    std::vector<std::tuple<int64_t, int32_t, vt::Decimal>> rows;
    if (tx.query(
            "select id, danganhao, qiankuan from qiankuanmingxi where " + state +
                " and id in (select qiankuan_id from " + book.paymentTable + " where " + which +
                " and qiankuan_id is not null) order by id",
            params, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                rows.emplace_back(row[0].toInt64(),
                                  row[1].isNull() ? 0 : static_cast<int32_t>(row[1].toInt64()),
                                  row[2].isNull() ? vt::Decimal(0) : row[2].toDecimal());
                return true;
            }) < 0)
        return money_result::failed(tx);
    for (const auto& [id, vehicle, amount] : rows) {
        if (money_result r =
                one_row(tx, tx.execute("update qiankuanmingxi set bz_zuofei = :f where id = :i and " + state,
                                       {Value(voiding ? 1 : 0), Value(id)}));
            !r.ok())
            return r;
        if (money_result r = one_row(tx, arrears_change(tx, vehicle, Value(voiding ? -amount : amount)));
            !r.ok())
            return r;
    }
    return money_result::done();
}

}  // namespace

money_result dues_settle_payment(vt::Transaction& tx, const dues_book& book, const vt::Value& planId,
                                 int64_t paymentId) {
    if (!book.perMonth) return money_result::done();
    const std::string payments = book.paymentTable;
    Value vehicle, plate, type;
    if (money_result r =
            read_row(tx, tx.selectInto("select danganhao, chehao, ltrim(rtrim(feiyongleixing)) from " +
                                           std::string(book.planTable) + " where id = :i",
                                       {planId}, {&vehicle, &plate, &type}));
        !r.ok())
        return r;
    Value year, month, amount, remark, when, by;
    if (money_result r = read_row(
            tx,
            tx.selectInto("select jiaokuanyear, jiaokuanyue, jiankuanjine, beizhu, shoukuantime, shoukuanren "
                          "from " +
                              payments + " where id = :i and bz_ZUOFEI = 0",
                          {Value(paymentId)}, {&year, &month, &amount, &remark, &when, &by}));
        !r.ok())
        return r;
    const std::string t = type.isNull() ? std::string() : type.toString();
    if (vehicle.isNull() || month.isNull() || amount.isNull() || t.empty() ||
        t.find_first_not_of("0123456789") != std::string::npos || t.size() > 9)
        return money_result::done();
    const Value feeType(static_cast<int64_t>(std::stol(t)));

    // The arrears rows' lock, which the accrual holds while it runs, comes first: the accrual either charged
    // the month before this read or reads this payment's amount as received. Their ids are one series with
    // the collection and borrowing desks.
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    // What the accrual charged of the month, less what live payments of it took off already.
    Value charged, settled;
    if (tx.selectInto("select coalesce(sum(jine), 0) from shoukuan where danganhao = :v and niandu = :y and "
                      "yuefen = :m and feiyongleixing = :t and coalesce(bz_zuofei, 0) <> 1 and "
                      "rtrim(caozuoyuan) = '系统生成'",
                      {vehicle, year, month, feeType}, {&charged}) < 0 ||
        tx.selectInto(
            "select coalesce(sum(qiankuan), 0) from qiankuanmingxi where danganhao = :v and niandu = "
            ":y and yuefen = :m and coalesce(bz_zuofei, 0) <> 1 and id in (select qiankuan_id from " +
                payments + " where ltrim(rtrim(feiyongleixing)) = :t and qiankuan_id is not null)",
            {vehicle, year, month, Value(t)}, {&settled}) < 0)
        return money_result::failed(tx);
    const vt::Decimal open = (charged.isNull() ? vt::Decimal(0) : charged.toDecimal()) +
                             (settled.isNull() ? vt::Decimal(0) : settled.toDecimal());
    const vt::Decimal paid = amount.toDecimal();
    const vt::Decimal part = paid < open ? paid : open;
    if (part <= vt::Decimal(0)) return money_result::done();

    const std::optional<long> id = next_key(tx, "qiankuanmingxi", "id");
    if (!id) return money_result::failed(tx);
    const int64_t m = month.toInt64();
    if (tx.execute(
            "insert into qiankuanmingxi (id, chehao, danganhao, niandu, yuefen, jidu, qiankuan, "
            "qiankuanleixing, beizhu, qiankuanriqi, bz_zuofei, caozuoyuan) values (:i, :c, :v, :y, :m, "
            ":j, :q, 1, :b, :d, 0, :o)",
            {Value(static_cast<int64_t>(*id)), plate, vehicle, year, month, Value((m - 1) / 3 + 1),
             Value(-part), remark, when, by}) != 0)
        return money_result::failed(tx);
    if (money_result r = one_row(
            tx, tx.execute("update " + payments + " set qiankuan_id = :q where id = :i and bz_ZUOFEI = 0",
                           {Value(static_cast<int64_t>(*id)), Value(paymentId)}));
        !r.ok())
        return r;
    return one_row(tx, arrears_change(tx, static_cast<int32_t>(vehicle.toInt64()), Value(-part)));
}

money_result dues_payment_void(vt::Transaction& tx, const dues_book& book, int64_t paymentId, bool restore) {
    const std::string payments = book.paymentTable;
    // A restore takes a payment voided on its own; one voided with its plan comes back with the plan.
    const std::string state = restore ? "bz_ZUOFEI = 1 and coalesce(bz_delete, 0) = 0" : "bz_ZUOFEI = 0";
    const Value key(paymentId);
    Value plate, year, month, amount, type;
    if (money_result r =
            read_row(tx, tx.selectInto("select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, "
                                       "ltrim(rtrim(feiyongleixing)) from " +
                                           payments + " where id = :i and " + state,
                                       {key}, {&plate, &year, &month, &amount, &type}));
        !r.ok())
        return r;
    if (money_result r =
            one_row(tx, tx.execute("update " + payments + " set bz_ZUOFEI = :f where id = :i and " + state,
                                   {Value(restore ? 0 : 1), key}));
        !r.ok())
        return r;
    const std::string column = month.isNull() ? std::string() : book.receivedColumn(month.toInt64());
    if (!column.empty() && !amount.isNull()) {
        const vt::Decimal a = amount.toDecimal();
        if (tx.execute(
                "update " + std::string(book.planTable) + " set " + column + " = " + column +
                    " + :a where chehao = :p and yearwhich = :y and ltrim(rtrim(feiyongleixing)) = :t and "
                    "bz_zuofei = 0",
                {Value(restore ? a : -a), plate, year, type}) < 0)
            return money_result::failed(tx);
    }
    return move_arrears_rows(tx, book, "id = :i", {key}, !restore);
}

money_result dues_payment_purge(vt::Transaction& tx, const dues_book& book, int64_t paymentId) {
    const std::string payments = book.paymentTable;
    const Value key(paymentId);
    Value plate, year, month, amount, type, withPlan, arrearsRow;
    if (money_result r = read_row(
            tx, tx.selectInto("select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, "
                              "ltrim(rtrim(feiyongleixing)), bz_delete, qiankuan_id from " +
                                  payments + " where id = :i and bz_ZUOFEI = 1",
                              {key}, {&plate, &year, &month, &amount, &type, &withPlan, &arrearsRow}));
        !r.ok())
        return r;
    if (money_result r =
            one_row(tx, tx.execute("delete from " + payments + " where id = :i and bz_ZUOFEI = 1", {key}));
        !r.ok())
        return r;
    const std::string column = month.isNull() ? std::string() : book.receivedColumn(month.toInt64());
    // Voided with its plan, its amount is still in the plan's received amounts: it leaves them now.
    if (!withPlan.isNull() && withPlan.toInt64() == 1 && !column.empty() && !amount.isNull() &&
        tx.execute("update " + std::string(book.planTable) + " set " + column + " = " + column +
                       " - :a where chehao = :p and yearwhich = :y and ltrim(rtrim(feiyongleixing)) = :t and "
                       "bz_zuofei = 1",
                   {Value(amount.toDecimal()), plate, year, type}) < 0)
        return money_result::failed(tx);
    if (!arrearsRow.isNull() &&
        tx.execute("delete from qiankuanmingxi where id = :q and bz_zuofei = 1", {arrearsRow}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}

money_result dues_plan_void(vt::Transaction& tx, const dues_book& book, int64_t planId, bool restore) {
    const std::string plans = book.planTable, payments = book.paymentTable;
    const std::string state = restore ? "bz_zuofei = 1" : "bz_zuofei = 0";
    const Value key(planId);
    Value plate, year, type;
    if (money_result r =
            read_row(tx, tx.selectInto("select chehao, yearwhich, ltrim(rtrim(feiyongleixing)) from " +
                                           plans + " where id = :i and " + state,
                                       {key}, {&plate, &year, &type}));
        !r.ok())
        return r;
    if (money_result r =
            one_row(tx, tx.execute("update " + plans + " set bz_zuofei = :f where id = :i and " + state,
                                   {Value(restore ? 0 : 1), key}));
        !r.ok())
        return r;
    const vt::Params match{plate, year, type};
    // The payments in force go with the plan, marked as voided by it; its restore brings back those only.
    const std::string which =
        std::string(kOfPlan) +
        (restore ? " and bz_delete = 1" : " and bz_ZUOFEI = 0 and coalesce(bz_delete, 0) = 0");
    if (money_result r = move_arrears_rows(tx, book, which, match, !restore); !r.ok()) return r;
    if (tx.execute("update " + payments +
                       (restore ? " set bz_delete = 0, bz_ZUOFEI = 0 where "
                                : " set bz_delete = 1, bz_ZUOFEI = 1 where ") +
                       which,
                   match) < 0)
        return money_result::failed(tx);
    return money_result::done();
}

money_result dues_plan_purge(vt::Transaction& tx, const dues_book& book, int64_t planId) {
    const std::string plans = book.planTable, payments = book.paymentTable;
    const Value key(planId);
    Value plate, year, type;
    if (money_result r =
            read_row(tx, tx.selectInto("select chehao, yearwhich, ltrim(rtrim(feiyongleixing)) from " +
                                           plans + " where id = :i and bz_zuofei = 1",
                                       {key}, {&plate, &year, &type}));
        !r.ok())
        return r;
    const vt::Params match{plate, year, type};
    const std::string which = std::string(kOfPlan) + " and bz_ZUOFEI = 1";
    if (tx.execute("delete from qiankuanmingxi where bz_zuofei = 1 and id in (select qiankuan_id from " +
                       payments + " where " + which + " and qiankuan_id is not null)",
                   match) < 0 ||
        tx.execute("delete from " + payments + " where " + which, match) < 0)
        return money_result::failed(tx);
    return one_row(tx, tx.execute("delete from " + plans + " where id = :i and bz_zuofei = 1", {key}));
}
