#include "monthly_accrual.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "arrears_change.h"
#include "next_key.h"
#include "of_getdaysinmonth.h"
#include "series_names.h"
#include "voucher_generate.h"

namespace {

// A sys_parameter setting; -1 when the row is missing, null when it holds none.
vt::Value setting(vt::Transaction& tx, const char* name) {
    vt::Value value(static_cast<int32_t>(-1));
    tx.selectInto("select Param_int from sys_parameter where Class_name = :n", {vt::Value(name)}, {&value});
    return value;
}

struct due_line {
    long feeType;
    vt::Decimal amount;
};

using vt::Value;

// The new rows of one table of the run, all written by one operation of the database (Transaction::
// insertRows), not one statement per row. The buffers of the caller get the same rows, shown as saved once
// the run commits.
struct new_rows {
    const char* table;
    std::vector<std::string> columns;
    std::vector<Value> values;  // row after row, in the order of `columns`
};

bool write_rows(vt::Transaction& tx, const new_rows& rows) {
    if (rows.columns.empty() || rows.values.empty()) return true;
    return tx.insertRows(rows.table, rows.columns, rows.values) == 0;
}

}  // namespace

accrual_gate accrual_due(vt::Transaction& tx, const vt::Date& today) {
    const Value on = setting(tx, "zidongkouchugudingfeiyong");
    if (!on.isNull() && on.toInt64() == -1) return accrual_gate::NoSwitch;
    if (on.isNull() || on.toInt64() != 1) return accrual_gate::Off;
    const Value day = setting(tx, "zidongkouchugudingfeiyongriqi");
    if (!day.isNull() && (day.toInt64() < 1 || day.toInt64() > 31)) return accrual_gate::NoDay;
    if (day.isNull()) return accrual_gate::NotYet;
    // A day the month lacks means its last day.
    const long last = of_getdaysinmonth(today).value_or(28);
    const long accrualDay = day.toInt64() > last ? last : day.toInt64();
    return today.day() >= accrualDay ? accrual_gate::Due : accrual_gate::NotYet;
}

money_answer<accrual_run> accrue_month(vt::Transaction& tx, const fixed_plan& plan, int year, int month,
                                       const vt::DateTime& started, accrual_buffers& buffers) {
    accrual_run result;
    vt::dw::DataStore* stores[] = {&buffers.receipts, &buffers.lines, &buffers.arrears, &buffers.log};
    long before[4];
    for (int i = 0; i < 4; ++i) {
        stores[i]->setTransObject(tx);
        before[i] = stores[i]->rowCount();
    }
    // A failed run takes its rows out of the buffers again, so that a later run does not write them.
    auto fail = [&]() -> money_answer<accrual_run> {
        const money_result failed = money_result::failed(tx);
        for (int i = 0; i < 4; ++i) {
            if (stores[i]->rowCount() > before[i])
                stores[i]->rowsDiscard(before[i] + 1, stores[i]->rowCount(), vt::dw::Buffer::Primary);
        }
        return failed;
    };

    // The accrual lock keeps a second run waiting; the receipt series lock keeps the collection desk from
    // taking the run's numbers meanwhile (its lines and arrears rows are numbered under the same lock); the
    // arrears rows' own lock keeps the borrowing desk, which numbers them too, from taking their ids.
    if (tx.lockSeries(series::kFixedChargeLog) != 0 || tx.lockSeries(series::kReceipts) != 0 ||
        tx.lockSeries(series::kArrearsLines) != 0)
        return fail();
    int64_t done = 0;
    if (tx.selectInto("select count(*) from cheliang_gudingkoukuan where niandu = :y and yuefen = :m",
                      {Value(year), Value(month)}, {&done}) < 0)
        return fail();
    if (done > 0) return money_result::changed();
    const money_answer<long> firstReceipt = next_key(tx, "fapiaomingxi", "fapiaohao");
    const money_answer<long> firstLine = next_key(tx, "shoukuan", "id");
    const money_answer<long> firstArrears = next_key(tx, "qiankuanmingxi", "id");
    const money_answer<long> logId = next_key(tx, "cheliang_gudingkoukuan", "id");
    if (!firstReceipt.ok() || !firstLine.ok() || !firstArrears.ok() || !logId.ok()) return fail();

    // Fee types of the month already collected on a live line, per vehicle.
    std::set<std::pair<long, long>> collected;
    if (tx.query(
            "select danganhao, feiyongleixing from shoukuan where niandu = :y and yuefen = :m and "
            "coalesce(bz_zuofei, 0) <> 1",
            {Value(year), Value(month)}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (!row[0].isNull() && !row[1].isNull())
                    collected.emplace(row[0].toInt64(), row[1].toInt64());
                return true;
            }) < 0)
        return fail();

    // The live schedules of the year with the month due: what is left of the due after what was received.
    std::map<long, std::vector<due_line>> dues;
    const std::string due = plan.due(month), paid = plan.paid(month);
    if (tx.query(
            "select danganhao, ltrim(rtrim(feiyongleixing)), " + due + ", " + paid + " from " + plan.table +
                " where bz_zuofei = 0 and yearwhich = :y and " + due + " > -1 order by id",
            {Value(year)}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (row[0].isNull() || row[1].isNull()) return true;
                const std::string type = row[1].toString();
                if (type.empty() || type.find_first_not_of("0123456789") != std::string::npos) return true;
                const vt::Decimal received = row[3].isNull() ? vt::Decimal(0) : row[3].toDecimal();
                dues[row[0].toInt64()].push_back({std::stol(type), row[2].toDecimal() - received});
                return true;
            }) < 0)
        return fail();

    std::vector<std::pair<long, Value>> vehicles;
    if (tx.query(
            "select id, chehao from chedui_cheliang order by id", {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                if (!row[0].isNull()) vehicles.emplace_back(row[0].toInt64(), row[1]);
                return true;
            }) < 0)
        return fail();

    const Value y(year), m(month), quarter(voucher_quarter(month)), when(started), by("系统生成");
    long receipt = firstReceipt.payload, line = firstLine.payload, arrears = firstArrears.payload;
    using Columns = std::initializer_list<std::pair<const char*, Value>>;
    new_rows receiptRows{"fapiaomingxi", {}, {}}, lineRows{"shoukuan", {}, {}},
        arrearsRows{"qiankuanmingxi", {}, {}};
    // A new row of `store` (and of `rows`, to be written) for the vehicle's receipt: its number, vehicle,
    // period and stamp, then `own`.
    auto add = [&](vt::dw::DataStore& store, new_rows& rows, long vehicle, const Value& plate,
                   const char* stamp, Columns own) {
        const long row = store.insertRow(0);
        if (row < 1) return false;
        const bool named = !rows.columns.empty();
        auto put = [&](const char* column, const Value& value) {
            store.setItem(row, column, value);
            if (!named) rows.columns.emplace_back(column);
            rows.values.push_back(store.getItem(row, column));
        };
        for (const auto& [column, value] : Columns{{"fapiaohao", Value(receipt)},
                                                   {"chehao", plate},
                                                   {"danganhao", Value(vehicle)},
                                                   {"niandu", y},
                                                   {"yuefen", m},
                                                   {"jidu", quarter},
                                                   {stamp, when},
                                                   {"caozuoyuan", by}})
            put(column, value);
        for (const auto& [column, value] : own) put(column, value);
        return true;
    };
    for (const auto& [vehicle, plate] : vehicles) {
        const auto found = dues.find(vehicle);
        if (found == dues.end()) continue;
        const long firstOfReceipt = line;
        vt::Decimal total(0);
        for (const due_line& d : found->second) {
            if (d.amount <= vt::Decimal(0) || !collected.emplace(vehicle, d.feeType).second) continue;
            if (!add(buffers.lines, lineRows, vehicle, plate, "shoukuanriqi",
                     {{"id", Value(line)},
                      {"feiyongleixing", Value(d.feeType)},
                      {"fukuanleixing", Value(2)},
                      {"beizhu", Value("")},
                      {"jine", Value(d.amount)}}))
                return fail();
            total = total + d.amount;
            ++line;
        }
        if (line == firstOfReceipt) continue;
        if (!add(buffers.receipts, receiptRows, vehicle, plate, "shoukuanriqi",
                 {{"shifu", Value(vt::Decimal(0))},
                  {"beizhu", Value("交款")},
                  {"pingzhenghao1", Value(firstOfReceipt)},
                  {"pingzhenghao2", Value(line - 1)},
                  {"yingfu", Value(total)},
                  {"qiankuan", Value(total)}}) ||
            !add(buffers.arrears, arrearsRows, vehicle, plate, "qiankuanriqi",
                 {{"id", Value(arrears)},
                  {"qiankuan", Value(total)},
                  {"qiankuanleixing", Value(1)},
                  {"beizhu", Value("交款")}}))
            return fail();
        ++arrears;
        ++receipt;
        ++result.vehicles;
        result.total = result.total + total;
    }
    result.lines = line - firstLine.payload;

    const long l = buffers.log.insertRow(0);
    if (l < 1) return fail();
    buffers.log.setItem(l, "id", Value(logId.payload));
    buffers.log.setItem(l, "niandu", y);
    buffers.log.setItem(l, "yuefen", m);
    buffers.log.setItem(l, "time", when);
    buffers.log.setItem(l, "type", Value("自动"));

    // The receipts first: the lines and arrears rows name them. Then each vehicle's running arrears takes
    // its new arrears row, all vehicles in one statement.
    new_rows logRows{"cheliang_gudingkoukuan", {"id", "niandu", "yuefen", "time", "type"}, {}};
    for (const char* column : {"id", "niandu", "yuefen", "time", "type"})
        logRows.values.push_back(buffers.log.getItem(l, column));
    for (const new_rows* rows : {&receiptRows, &lineRows, &arrearsRows, &logRows})
        if (!write_rows(tx, *rows)) return fail();
    if (arrears > firstArrears.payload && !arrears_change_by_rows(tx, firstArrears.payload, arrears - 1).ok())
        return fail();
    for (vt::dw::DataStore* store : stores) store->resetUpdate();
    return {money_result::done(), result};
}
