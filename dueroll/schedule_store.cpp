#include "schedule_store.h"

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

bool schedule_replace(vt::Transaction& tx, const fixed_plan& plan, const plan_row& row) {
    // What the live row shows received (the newest, should there be several), kept by the new row.
    std::vector<vt::Value> received(plan.periods, vt::Value(vt::Decimal(0)));
    std::string paid;
    for (int p = 1; p <= plan.periods; ++p) paid += (p > 1 ? ", " : "") + plan.paid(p);
    vt::Intos into;
    for (vt::Value& v : received) into.push_back(&v);
    if (tx.selectInto(std::string("select ") + paid + " from " + plan.table + kWhere +
                          " and bz_zuofei = 0 and id = (select max(id) from " + plan.table + kWhere +
                          " and bz_zuofei = 0)",
                      nameOf(row), into) < 0)
        return false;
    if (tx.execute(std::string("delete from ") + plan.table + kWhere, nameOf(row)) < 0) return false;

    std::string columns = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei";
    std::string values = ":d, :c, :f, :y, 0";
    vt::Params params{vt::Value(row.danganhao), vt::Value(row.chehao), vt::Value(std::to_string(row.feeType)),
                      vt::Value(row.year)};
    for (int p = 1; p <= plan.periods; ++p) {
        const std::string n = std::to_string(p);
        columns += ", " + plan.due(p) + ", " + plan.paid(p);
        values += ", :due" + n + ", :paid" + n;
        params.push_back(vt::Value(p <= static_cast<int>(row.due.size()) ? row.due[p - 1] : vt::Decimal(0)));
        params.push_back(received[p - 1].isNull() ? vt::Value(vt::Decimal(0)) : received[p - 1]);
    }
    return tx.execute(std::string("insert into ") + plan.table + " (" + columns + ") values (" + values + ")",
                      params) == 0;
}

schedule_written schedule_save(vt::Transaction& tx, const fixed_plan& plan, const std::vector<plan_row>& rows,
                               const std::function<bool()>& confirm) {
    bool stored = false;
    for (const plan_row& row : rows) {
        const std::optional<long> n = schedule_count(tx, plan, row);
        if (!n) {
            tx.rollback();
            return schedule_written::Failed;
        }
        stored = stored || *n > 0;
    }
    return schedule_write_all(tx, plan, rows, stored, confirm);
}

schedule_written schedule_write_all(vt::Transaction& tx, const fixed_plan& plan,
                                    const std::vector<plan_row>& rows, bool stored,
                                    const std::function<bool()>& confirm) {
    if (stored && !confirm()) {
        tx.rollback();
        return schedule_written::Declined;
    }
    // A fleet's plans take a while: the clerk sees the work, the screen stays painted.
    vt::BusyScope busy("正在生成应缴服务费,请稍候...");
    for (const plan_row& row : rows) {
        if (!schedule_replace(tx, plan, row)) break;
        vt::BusyScope::tick();
    }
    // A commit after a failed statement rolls back and reports that failure.
    return tx.commit() == 0 ? schedule_written::Saved : schedule_written::Failed;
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
