#include "dues_money.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "arrears_change.h"
#include "next_key.h"
#include "series_names.h"

namespace {

using vt::Value;

// A read of one row: done, changed (no row in the state named) or failed.
money_result read_row(vt::Transaction& tx, long rc) {
    if (rc < 0) return money_result::failed(tx);
    if (rc == 100) return money_result::changed();
    return money_result::done();
}

// The payments of a plan: its plate, year and fee type.
constexpr const char* kOfPlan = "chepaiNO = :p and jiaokuanyear = :y and ltrim(rtrim(feiyongleixing)) = :t";
// The plan rows of a plate, year and fee type.
constexpr const char* kPlanOf = "chehao = :p and yearwhich = :y and ltrim(rtrim(feiyongleixing)) = :t";

// The accrual's receipts: written by the system, one per vehicle and month it charged.
constexpr const char* kAccrualReceipt = "rtrim(caozuoyuan) = '系统生成'";

// Writes `change` (not 0) as one arrears row of month `month` of `year` (type 1, the month, 服务费欠费变动)
// naming receipt `receipt` (null: a month the accrual reached without writing one) and moves 欠费总数 by it.
money_result write_settling_row(vt::Transaction& tx, const Value& receipt, const Value& plate,
                                int64_t vehicle, int64_t year, int64_t month, const vt::Decimal& change) {
    const money_answer<long> id = next_key(tx, "qiankuanmingxi", "id");
    if (!id.ok()) return id;
    const std::string remark = std::to_string(year) + "年" + std::to_string(month) + "月服务费欠费变动";
    if (tx.execute("insert into qiankuanmingxi (id, fapiaohao, chehao, danganhao, niandu, yuefen, jidu, "
                   "qiankuan, qiankuanleixing, beizhu, qiankuanriqi, bz_zuofei) values (:i, :r, :c, :v, :y, "
                   ":m, :j, :q, 1, :b, getdate(), 0)",
                   {Value(static_cast<int64_t>(id.payload)), receipt, plate, Value(vehicle), Value(year),
                    Value(month), Value((month - 1) / 3 + 1), Value(change), Value(remark)}) != 0)
        return money_result::failed(tx);
    return arrears_change(tx, static_cast<int32_t>(vehicle), Value(change));
}

// Adds to `target` what the live plans of vehicle `vehicle` and `year` still owe of `month` (never below
// zero per plan row), for the fee types `takes` accepts; `plate` gets a plan's plate.
money_result open_of_month(vt::Transaction& tx, const Value& vehicle, const Value& year, int64_t month,
                           const std::function<bool(const std::string&)>& takes, vt::Decimal& target,
                           Value* plate = nullptr) {
    const std::string due = kMonthlyDues.dueColumn(month), received = kMonthlyDues.receivedColumn(month);
    if (tx.query(
            "select ltrim(rtrim(feiyongleixing)), " + due + ", " + received + ", chehao from " +
                kMonthlyDues.planTable + " where danganhao = :v and yearwhich = :y and bz_zuofei = 0 and " +
                due + " > -1",
            {vehicle, year}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (row[0].isNull() || row[1].isNull() || !takes(row[0].toString())) return true;
                if (plate && plate->isNull()) *plate = row[3];
                const vt::Decimal open =
                    row[1].toDecimal() - (row[2].isNull() ? vt::Decimal(0) : row[2].toDecimal());
                if (open > vt::Decimal(0)) target = target + open;
                return true;
            }) < 0)
        return money_result::failed(tx);
    return money_result::done();
}

// Brings the arrears the accrual's receipt `receipt` holds (its live arrears rows, and the rows older
// payments of its month wrote without naming it) to what its month owes now: for each fee type it
// charged, what the live plans of the vehicle, year and fee type still owe of the month (never below
// zero), nothing when the receipt is void. The difference is written as one arrears row of the receipt
// and moves 欠费总数 by it.
money_result settle_receipt(vt::Transaction& tx, int64_t receipt) {
    Value vehicle, plate, year, month, state;
    if (money_result r =
            read_row(tx, tx.selectInto("select danganhao, chehao, niandu, yuefen, "
                                       "coalesce(bz_zuofei, 0) from fapiaomingxi where "
                                       "fapiaohao = :r",
                                       {Value(receipt)}, {&vehicle, &plate, &year, &month, &state}));
        !r.ok())
        return r;
    if (vehicle.isNull() || year.isNull() || month.isNull()) return money_result::done();
    if (kMonthlyDues.dueColumn(month.toInt64()).empty()) return money_result::done();
    vt::Decimal target(0);
    if (state.toInt64() != 1) {
        std::set<std::string> types;
        if (tx.query(
                std::string("select distinct feiyongleixing from shoukuan where fapiaohao = :r and "
                            "coalesce(bz_zuofei, 0) <> 1 and ") +
                    kAccrualReceipt,
                {Value(receipt)}, [](const auto&) {},
                [&](const std::vector<Value>& row) {
                    if (!row[0].isNull()) types.insert(std::to_string(row[0].toInt64()));
                    return true;
                }) < 0)
            return money_result::failed(tx);
        if (money_result r = open_of_month(
                tx, vehicle, year, month.toInt64(), [&](const std::string& t) { return types.count(t) > 0; },
                target);
            !r.ok())
            return r;
    }
    Value held;
    if (tx.selectInto(
            "select coalesce(sum(qiankuan), 0) from qiankuanmingxi where coalesce(bz_zuofei, 0) <> "
            "1 and (fapiaohao = :r or (fapiaohao is null and qiankuanleixing = 1 and danganhao = :v "
            "and niandu = :y and yuefen = :m))",
            {Value(receipt), vehicle, year, month}, {&held}) < 0)
        return money_result::failed(tx);
    const vt::Decimal change = target - (held.isNull() ? vt::Decimal(0) : held.toDecimal());
    if (change == vt::Decimal(0)) return money_result::done();
    return write_settling_row(tx, Value(receipt), plate, vehicle.toInt64(), year.toInt64(), month.toInt64(),
                              change);
}

// A month the accrual reached (its run logged) without writing the vehicle a receipt, every live plan
// month then paid in full: it owes what the live plans now ask of it, for the fee types the accrual
// charges (those not collected on a line of the month meanwhile), recorded in arrears rows of the month
// naming no receipt.
money_result settle_unreceipted(vt::Transaction& tx, int64_t vehicle, int64_t year, int64_t month) {
    const Value v(vehicle), y(year), m(month);
    std::set<std::string> collected;
    if (tx.query(
            "select distinct feiyongleixing from shoukuan where danganhao = :v and niandu = :y and "
            "yuefen = :m and coalesce(bz_zuofei, 0) <> 1",
            {v, y, m}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (!row[0].isNull()) collected.insert(std::to_string(row[0].toInt64()));
                return true;
            }) < 0)
        return money_result::failed(tx);
    vt::Decimal target(0);
    Value plate;
    if (money_result r = open_of_month(
            tx, v, y, month,
            [&](const std::string& t) {
                return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos &&
                       collected.count(t) == 0;
            },
            target, &plate);
        !r.ok())
        return r;
    Value held;
    if (tx.selectInto("select coalesce(sum(qiankuan), 0) from qiankuanmingxi where coalesce(bz_zuofei, 0) "
                      "<> 1 and fapiaohao is null and qiankuanleixing = 1 and danganhao = :v and niandu = :y "
                      "and yuefen = :m",
                      {v, y, m}, {&held}) < 0)
        return money_result::failed(tx);
    const vt::Decimal change = target - (held.isNull() ? vt::Decimal(0) : held.toDecimal());
    if (change == vt::Decimal(0)) return money_result::done();
    if (plate.isNull() &&
        tx.selectInto("select 车牌号码 from table_车辆登记表 where id = :v", {v}, {&plate}) < 0)
        return money_result::failed(tx);
    return write_settling_row(tx, Value::null(vt::Type::Long), plate, vehicle, year, month, change);
}

// The vehicle of the plans of `plate`, `year` and fee type `type` (live or void); null when none names one.
money_result plan_vehicle(vt::Transaction& tx, const dues_book& book, const Value& plate, const Value& year,
                          const Value& type, Value& vehicle) {
    vt::Params match{plate, year, type};
    if (tx.query(
            "select danganhao from " + std::string(book.planTable) + " where " + kPlanOf +
                " and danganhao is not null",
            match, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (vehicle.isNull()) vehicle = row[0];
                return true;
            }) < 0)
        return money_result::failed(tx);
    return money_result::done();
}

}  // namespace

money_result dues_lock(vt::Transaction& tx, const dues_book& book) {
    if (tx.lockSeries(book.paymentTable) != 0 || (book.perMonth && tx.lockSeries(series::kArrearsLines) != 0))
        return money_result::failed(tx);
    return money_result::done();
}

money_result dues_settle_month(vt::Transaction& tx, int64_t vehicle, int64_t year, int64_t month) {
    // The arrears rows' lock, which the accrual holds while it runs, comes first: the accrual either wrote
    // its receipt before this read or reads the plans as they are now. Their ids are one series with the
    // collection and borrowing desks.
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    std::vector<int64_t> receipts;
    std::set<int64_t> reached, receipted;
    vt::Params params{Value(vehicle), Value(year)};
    if (month > 0) params.push_back(Value(month));
    const std::string ofMonth = month > 0 ? "yuefen = :m" : "yuefen between 1 and 12";
    if (tx.query(
            std::string(
                "select fapiaohao, yuefen from fapiaomingxi where danganhao = :v and niandu = :y and ") +
                ofMonth + " and " + kAccrualReceipt + " order by fapiaohao",
            params, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                receipts.push_back(row[0].toInt64());
                if (!row[1].isNull()) receipted.insert(row[1].toInt64());
                return true;
            }) < 0)
        return money_result::failed(tx);
    vt::Params logged{Value(year)};
    if (month > 0) logged.push_back(Value(month));
    if (tx.query(
            "select distinct yuefen from cheliang_gudingkoukuan where niandu = :y and " + ofMonth, logged,
            [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (!row[0].isNull()) reached.insert(row[0].toInt64());
                return true;
            }) < 0)
        return money_result::failed(tx);
    for (int64_t receipt : receipts)
        if (money_result r = settle_receipt(tx, receipt); !r.ok()) return r;
    for (int64_t m : reached)
        if (receipted.count(m) == 0)
            if (money_result r = settle_unreceipted(tx, vehicle, year, m); !r.ok()) return r;
    return money_result::done();
}

money_result dues_settle_receipt(vt::Transaction& tx, int64_t receipt) {
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    return settle_receipt(tx, receipt);
}

money_result dues_settle_payment(vt::Transaction& tx, const dues_book& book, const vt::Value& planId,
                                 int64_t paymentId) {
    if (!book.perMonth) return money_result::done();
    Value vehicle, year, month;
    if (money_result r = read_row(
            tx, tx.selectInto("select danganhao from " + std::string(book.planTable) + " where id = :i",
                              {planId}, {&vehicle}));
        !r.ok())
        return r;
    if (money_result r = read_row(tx, tx.selectInto("select jiaokuanyear, jiaokuanyue from " +
                                                        std::string(book.paymentTable) + " where id = :i",
                                                    {Value(paymentId)}, {&year, &month}));
        !r.ok())
        return r;
    if (vehicle.isNull() || year.isNull() || month.isNull()) return money_result::done();
    return dues_settle_month(tx, vehicle.toInt64(), year.toInt64(), month.toInt64());
}

money_result dues_payment_void(vt::Transaction& tx, const dues_book& book, int64_t paymentId, bool restore) {
    const std::string payments = book.paymentTable;
    // A restore takes a payment voided on its own; one voided with its plan comes back with the plan.
    const std::string state = restore ? "bz_ZUOFEI = 1 and coalesce(bz_delete, 0) = 0" : "bz_ZUOFEI = 0";
    const Value key(paymentId);
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
    Value plate, year, month, amount, type;
    if (money_result r =
            read_row(tx, tx.selectInto("select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, "
                                       "ltrim(rtrim(feiyongleixing)) from " +
                                           payments + " where id = :i and " + state,
                                       {key}, {&plate, &year, &month, &amount, &type}));
        !r.ok())
        return r;
    const std::string column = month.isNull() ? std::string() : book.receivedColumn(month.toInt64());
    const std::string ofPlan = " where " + std::string(kPlanOf) + " and bz_zuofei = 0";
    const vt::Params match{plate, year, type};
    const vt::Decimal a = amount.isNull() ? vt::Decimal(0) : amount.toDecimal();
    if (restore && !column.empty()) {
        // The payment comes back into its live plan, and never beyond what the plan asks of its month.
        Value due, received;
        const long read = tx.selectInto(
            "select " + book.dueColumn(month.toInt64()) + ", " + column + " from " + book.planTable + ofPlan,
            match, {&due, &received});
        if (read < 0) return money_result::failed(tx);
        if (read == 100) return money_result::refused("该缴费记录的缴费计划已作废或已删除,不能取消作废!");
        const vt::Decimal got = received.isNull() ? vt::Decimal(0) : received.toDecimal();
        if (!due.isNull() && got + a > due.toDecimal())
            return money_result::refused(std::string(book.perMonth ? "该月" : "该年") +
                                         "已缴款金额加上本条缴费将超过应缴款金额,不能取消作废!");
    }
    if (money_result r = money_result::written(
            tx, tx.execute("update " + payments + " set bz_ZUOFEI = :f where id = :i and " + state,
                           {Value(restore ? 0 : 1), key}));
        !r.ok())
        return r;
    // The live plan takes the amount back or gives it up; a restore checked above finds its plan.
    if (!column.empty() && !amount.isNull()) {
        const long moved = tx.execute(
            "update " + std::string(book.planTable) + " set " + column + " = " + column + " + :a" + ofPlan,
            {Value(restore ? a : -a), plate, year, type});
        if (moved < 0) return money_result::failed(tx);
        if (restore && tx.rowChanged()) return money_result::changed();
    }
    if (!book.perMonth || month.isNull() || year.isNull()) return money_result::done();
    Value vehicle;
    if (money_result r = plan_vehicle(tx, book, plate, year, type, vehicle); !r.ok()) return r;
    if (vehicle.isNull()) return money_result::done();
    return dues_settle_month(tx, vehicle.toInt64(), year.toInt64(), month.toInt64());
}

money_result dues_payment_purge(vt::Transaction& tx, const dues_book& book, int64_t paymentId) {
    const std::string payments = book.paymentTable;
    const Value key(paymentId);
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
    Value plate, year, month, amount, type, withPlan, arrearsRow;
    if (money_result r = read_row(
            tx, tx.selectInto("select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, "
                              "ltrim(rtrim(feiyongleixing)), bz_delete, qiankuan_id from " +
                                  payments + " where id = :i and bz_ZUOFEI = 1",
                              {key}, {&plate, &year, &month, &amount, &type, &withPlan, &arrearsRow}));
        !r.ok())
        return r;
    if (money_result r = money_result::written(
            tx, tx.execute("delete from " + payments + " where id = :i and bz_ZUOFEI = 1", {key}));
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
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
    Value plate, year, type, vehicle;
    if (money_result r = read_row(
            tx, tx.selectInto("select chehao, yearwhich, ltrim(rtrim(feiyongleixing)), danganhao from " +
                                  plans + " where id = :i and " + state,
                              {key}, {&plate, &year, &type, &vehicle}));
        !r.ok())
        return r;
    if (money_result r = money_result::written(
            tx, tx.execute("update " + plans + " set bz_zuofei = :f where id = :i and " + state,
                           {Value(restore ? 0 : 1), key}));
        !r.ok())
        return r;
    const vt::Params match{plate, year, type};
    // The payments in force go with the plan, marked as voided by it; its restore brings back those only.
    const std::string which =
        std::string(kOfPlan) +
        (restore ? " and bz_delete = 1" : " and bz_ZUOFEI = 0 and coalesce(bz_delete, 0) = 0");
    if (tx.execute("update " + payments +
                       (restore ? " set bz_delete = 0, bz_ZUOFEI = 0 where "
                                : " set bz_delete = 1, bz_ZUOFEI = 1 where ") +
                       which,
                   match) < 0)
        return money_result::failed(tx);
    // A void plan owes nothing: the months the accrual charged leave the arrears, and come back with it.
    if (!book.perMonth || vehicle.isNull() || year.isNull()) return money_result::done();
    return dues_settle_month(tx, vehicle.toInt64(), year.toInt64(), 0);
}

money_result dues_plan_purge(vt::Transaction& tx, const dues_book& book, int64_t planId) {
    const std::string plans = book.planTable, payments = book.paymentTable;
    const Value key(planId);
    if (money_result r = dues_lock(tx, book); !r.ok()) return r;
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
    return money_result::written(
        tx, tx.execute("delete from " + plans + " where id = :i and bz_zuofei = 1", {key}));
}
