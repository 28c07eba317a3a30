/*
 * Collects the ids of the retired schedules, then voids them one by one in id order, leaving the
 * commit to the caller.
 */
#include "fixed_dues_void_rule.h"

#include <string>
#include <vector>

#include "dues_money.h"

money_result fixed_dues_void_rule(vt::Transaction& tx, const fixed_plan& plan) {
    const std::string table(plan.table);
    // Filled completely before the first void, so the table is not updated while the query is
    // still reading it.
    std::vector<int64_t> retired;
    const long read = tx.query(
        "select id from " + table +
            " where bz_zuofei = 0 and not exists (select 1 from cheliang_feiyongleixing f where "
            "f.bz_guding = 1 and cast(f.id as varchar(20)) = ltrim(rtrim(" +
            table + ".feiyongleixing))) order by id",
        {}, [](const auto&) {},
        [&](const std::vector<vt::Value>& row) {
            retired.push_back(row[0].toInt64());
            return true;
        });
    if (read < 0) return money_result::failed(tx);
    // Each goes as a plan void goes: with its live payments, its charged months leaving the arrears.
    for (int64_t id : retired) {
        const money_result r = dues_plan_void(tx, plan_book(plan), id, false);
        // Only a failure ends the run; a schedule answered as changed is passed over.
        if (r.state == money_result::status::failed) return r;
    }
    return money_result::done();
}
