#include "schedule_store.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "dues_money.h"
#include "plate_carried.h"
#include "row_guard.h"
#include "text/text.h"
#include "window/busy.h"

namespace {

const char* kWhere = " where danganhao = :d and ltrim(rtrim(feiyongleixing)) = :f and yearwhich = :y";

vt::Params nameOf(const plan_row& row) {
    return {vt::Value(row.danganhao), vt::Value(std::to_string(row.feeType)), vt::Value(row.year)};
}

}  // namespace

std::optional<long> schedule_count(vt::Transaction& tx, const fixed_plan& plan, const plan_row& row) {
    int64_t n = 0;
    if (tx.selectInto(std::string("select count(*) from ") + plan.table + kWhere, nameOf(row), {&n}) < 0)
        return std::nullopt;
    return static_cast<long>(n);
}

namespace {

// Vehicles per DELETE of a batch: well inside every back-end's limit of host variables.
constexpr size_t kVehiclesPerDelete = 500;

// The host variables of the batch of `vehicles` from `from`, their values added to `params`.
std::string vehicle_list(const std::vector<long>& vehicles, size_t from, vt::Params& params) {
    std::string list;
    for (size_t v = from; v < std::min(vehicles.size(), from + kVehiclesPerDelete); ++v) {
        list += (v > from ? ", :d" : ":d") + std::to_string(v - from);
        params.push_back(vt::Value(vehicles[v]));
    }
    return list;
}

// What the live row of each vehicle's schedule of fee type `feeType` and year `year` shows received (the
// newest live row, should there be several), by vehicle, in one read; null when the read failed.
std::optional<std::map<long, std::vector<vt::Value>>> receivedOf(vt::Transaction& tx, const fixed_plan& plan,
                                                                 const std::string& feeType, long year) {
    std::string paid;
    for (int p = 1; p <= plan.periods; ++p) paid += ", p." + plan.paid(p);
    std::map<long, std::vector<vt::Value>> received;
    tx.query(std::string("select p.danganhao") + paid + " from " + plan.table +
                 " p join (select danganhao, " + "max(id) as maxid from " + plan.table +
                 " where ltrim(rtrim(feiyongleixing)) = :f and yearwhich = :y and bz_zuofei = 0 "
                 "group by danganhao) m on p.id = m.maxid",
             {vt::Value(feeType), vt::Value(year)}, nullptr, [&](const std::vector<vt::Value>& row) {
                 if (!row[0].isNull())
                     received[static_cast<long>(row[0].toInt64())].assign(row.begin() + 1, row.end());
                 return true;
             });
    if (tx.SQLCode.value_or(-1) == -1) return std::nullopt;
    return received;
}

// The months the monthly accrual reached of the vehicles of `groups` (fee type and year, vehicles) owe
// what their new schedules ask (dues_settle_month). In a year the accrual has not run, only vehicles with
// a receipt of the accrual in the year are settled, found in one read per batch of vehicles; once it ran
// for a month of the year, every vehicle of the year.
bool settle_charged(vt::Transaction& tx, const std::map<std::pair<long, long>, std::vector<long>>& groups) {
    std::set<std::pair<long, long>> charged;  // vehicle, year
    for (const auto& [group, vehicles] : groups) {
        int64_t runs = 0;
        if (tx.selectInto("select count(*) from cheliang_gudingkoukuan where niandu = :y",
                          {vt::Value(group.second)}, {&runs}) < 0)
            return false;
        if (runs > 0) {
            for (long vehicle : vehicles) charged.emplace(vehicle, group.second);
            continue;
        }
        for (size_t from = 0; from < vehicles.size(); from += kVehiclesPerDelete) {
            vt::Params params{vt::Value(group.second)};
            const std::string list = vehicle_list(vehicles, from, params);
            if (tx.query(
                    "select distinct danganhao from fapiaomingxi where niandu = :y and rtrim(caozuoyuan) = "
                    "'系统生成' and danganhao in (" +
                        list + ")",
                    params, [](const auto&) {},
                    [&](const std::vector<vt::Value>& row) {
                        if (!row[0].isNull()) charged.emplace(row[0].toInt64(), group.second);
                        return true;
                    }) < 0)
                return false;
        }
    }
    for (const auto& [vehicle, year] : charged)
        if (!dues_settle_month(tx, vehicle, year, 0).ok()) return false;
    return true;
}

// The vehicles of `rows` with the plate each row names them by (the last row's, where several name one).
std::vector<plate_read> plates_read(const std::vector<plan_row>& rows) {
    std::map<long, std::string> plates;
    for (const plan_row& row : rows) plates[row.danganhao] = row.plateRead ? *row.plateRead : row.chehao;
    std::vector<plate_read> read;
    for (const auto& [vehicle, plate] : plates) read.push_back({vt::Value(vehicle), plate});
    return read;
}

// The refusal of a schedule that would ask `period` less than its payments already paid.
std::string beyond_due_text(const fixed_plan& plan, const plan_row& row, int period, const vt::Decimal& paid,
                            const vt::Decimal& due) {
    const std::string when =
        std::to_string(row.year) + "年" + (plan.periods == 1 ? std::string() : std::to_string(period) + "月");
    return vt::Trim(row.chehao) + "的" + when + "已缴款" + vt::String(vt::Value(paid), "0.00") +
           "元,超过新的应缴款" + vt::String(vt::Value(due), "0.00") + "元,不能重新生成!请先作废该" +
           (plan.periods == 1 ? "年" : "月") + "的缴费,或输入不低于已缴款的应缴款!";
}

}  // namespace

money_result schedule_replace(vt::Transaction& tx, const fixed_plan& plan,
                              const std::vector<plan_row>& rows) {
    // What the rows replaced show received is read under the locks a payment, a void and a restore of
    // their payments write under: one made at another desk meanwhile is kept, never lost.
    if (money_result r = dues_lock(tx, plan_book(plan)); !r.ok()) return r;
    // Each schedule once: a name that comes again is written with its later amounts, where the later one
    // stands (as replacing one row after the other would leave it).
    using Name = std::tuple<long, long, long>;
    std::map<Name, size_t> last;
    for (size_t i = 0; i < rows.size(); ++i) last[{rows[i].danganhao, rows[i].feeType, rows[i].year}] = i;
    // The vehicles of each fee type and year, read and cleared together.
    std::map<std::pair<long, long>, std::vector<long>> groups;
    for (const auto& [name, i] : last)
        groups[{std::get<1>(name), std::get<2>(name)}].push_back(std::get<0>(name));
    // A row names its vehicle by the plate the window read: one renamed meanwhile at another desk would
    // leave the plan under a plate no vehicle carries, apart from its payments. Nothing is stored then.
    if (const std::optional<bool> renamed = plate_changed(tx, plates_read(rows)); !renamed)
        return money_result::failed(tx);
    else if (*renamed)
        return money_result::changed();
    std::map<Name, std::vector<vt::Value>> kept;
    for (const auto& [group, vehicles] : groups) {
        const auto received = receivedOf(tx, plan, std::to_string(group.first), group.second);
        if (!received) return money_result::failed(tx);
        for (const auto& [vehicle, values] : *received) kept[{vehicle, group.first, group.second}] = values;
    }
    // A new schedule keeps what its periods received, so none may ask less than that: the clerk voids
    // the payment first or types a due that covers it. Decided on what the lock above let through, and
    // before anything is deleted.
    for (size_t i = 0; i < rows.size(); ++i) {
        const plan_row& row = rows[i];
        const Name name{row.danganhao, row.feeType, row.year};
        const auto found = kept.find(name);
        if (last[name] != i || found == kept.end()) continue;
        for (int p = 1; p <= plan.periods; ++p) {
            const vt::Value& got = found->second[static_cast<size_t>(p - 1)];
            const vt::Decimal paid = got.isNull() ? vt::Decimal(0) : got.toDecimal();
            const vt::Decimal due = p <= static_cast<int>(row.due.size()) ? row.due[p - 1] : vt::Decimal(0);
            if (paid > vt::Decimal(0) && paid > due)
                return money_result::refused(beyond_due_text(plan, row, p, paid, due));
        }
    }
    for (const auto& [group, vehicles] : groups) {
        const std::string feeType = std::to_string(group.first);
        for (size_t from = 0; from < vehicles.size(); from += kVehiclesPerDelete) {
            vt::Params params{vt::Value(feeType), vt::Value(group.second)};
            const std::string list = vehicle_list(vehicles, from, params);
            // A void schedule goes for good with the void payments of its plate, year and fee type (and
            // their void arrears rows), so that no later restore of the new schedule revives them.
            const std::string voidPayments =
                std::string(
                    " where bz_ZUOFEI = 1 and ltrim(rtrim(feiyongleixing)) = :f and jiaokuanyear = "
                    ":y and chepaiNO in (select chehao from ") +
                plan.table +
                " p where ltrim(rtrim(p.feiyongleixing)) = :f and p.yearwhich = :y and p.bz_zuofei = 1 and "
                "p.danganhao in (" +
                list + ") and not exists (select 1 from " + plan.table +
                " q where q.danganhao = p.danganhao and ltrim(rtrim(q.feiyongleixing)) = :f and q.yearwhich "
                "= :y and q.bz_zuofei = 0))";
            if (tx.execute(
                    "delete from qiankuanmingxi where bz_zuofei = 1 and id in (select qiankuan_id from " +
                        std::string(plan.payments) + voidPayments + " and qiankuan_id is not null)",
                    params) < 0 ||
                tx.execute("delete from " + std::string(plan.payments) + voidPayments, params) < 0 ||
                tx.execute(
                    std::string("delete from ") + plan.table +
                        " where ltrim(rtrim(feiyongleixing)) = :f and yearwhich = :y and danganhao in (" +
                        list + ")",
                    params) < 0)
                return money_result::failed(tx);
            vt::BusyScope::tick();
        }
    }
    std::vector<std::string> columns{"danganhao", "chehao", "feiyongleixing", "yearwhich", "bz_zuofei"};
    for (int p = 1; p <= plan.periods; ++p) {
        columns.push_back(plan.due(p));
        columns.push_back(plan.paid(p));
    }
    std::vector<vt::Value> values;
    values.reserve(last.size() * columns.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const plan_row& row = rows[i];
        const Name name{row.danganhao, row.feeType, row.year};
        if (last[name] != i) continue;
        const auto found = kept.find(name);
        values.insert(values.end(),
                      {vt::Value(row.danganhao), vt::Value(row.chehao),
                       vt::Value(std::to_string(row.feeType)), vt::Value(row.year), vt::Value(0L)});
        for (int p = 1; p <= plan.periods; ++p) {
            values.push_back(
                vt::Value(p <= static_cast<int>(row.due.size()) ? row.due[p - 1] : vt::Decimal(0)));
            const vt::Value* got = found == kept.end() ? nullptr : &found->second[static_cast<size_t>(p - 1)];
            values.push_back(!got || got->isNull() ? vt::Value(vt::Decimal(0)) : *got);
        }
    }
    if (tx.insertRows(plan.table, columns, values) != 0 ||
        (plan.periods == kMonthlyPlan.periods && !settle_charged(tx, groups)))
        return money_result::failed(tx);
    return money_result::done();
}

schedule_written schedule_save(vt::Transaction& tx, const fixed_plan& plan, const std::vector<plan_row>& rows,
                               const std::function<bool()>& confirm, std::string* refusal) {
    bool stored = false;
    for (const plan_row& row : rows) {
        const std::optional<long> n = schedule_count(tx, plan, row);
        if (!n) {
            tx.rollback();
            return schedule_written::Failed;
        }
        stored = stored || *n > 0;
    }
    return schedule_write_all(tx, plan, rows, stored, confirm, refusal);
}

schedule_written schedule_write_all(vt::Transaction& tx, const fixed_plan& plan,
                                    const std::vector<plan_row>& rows, bool stored,
                                    const std::function<bool()>& confirm, std::string* refusal) {
    if (stored && !confirm()) {
        tx.rollback();
        return schedule_written::Declined;
    }
    // A fleet's plans take a while: the clerk sees the work, the screen stays painted.
    vt::BusyScope busy("正在生成应缴服务费,请稍候...");
    const money_result written = money_commit(tx, schedule_replace(tx, plan, rows));
    if (written.state == money_result::status::refused || written.state == money_result::status::changed) {
        if (refusal)
            *refusal = written.state == money_result::status::changed ? kRowChangedText : written.error;
        return schedule_written::Refused;
    }
    return written.ok() ? schedule_written::Saved : schedule_written::Failed;
}

std::optional<long> schedule_count_year(vt::Transaction& tx, const fixed_plan& plan, long year) {
    int64_t n = 0;
    if (tx.selectInto(std::string("select count(*) from ") + plan.table + " where yearwhich = :y",
                      {vt::Value(year)}, {&n}) < 0)
        return std::nullopt;
    return static_cast<long>(n);
}

std::vector<vt::Decimal> schedule_split(const fixed_plan& plan, const vt::Decimal& yearly) {
    const vt::Decimal share = (yearly / vt::Decimal(plan.periods)).truncate(2);
    std::vector<vt::Decimal> due(plan.periods, share);
    due.back() = yearly - share * vt::Decimal(plan.periods - 1);
    return due;
}
