#include "policy_save.h"

#include <optional>
#include <set>

#include "next_key.h"
#include "plate_carried.h"

money_result policy_period_check(vt::Transaction& tx, const policy_line& l) {
    if (l.start.isNull()) return money_result::done();
    const vt::Date start = l.start.toDate();
    // Of the valid policies of the vehicle and kind whose period meets the row's, the one that runs
    // longest names the refusal; a policy without an expiry holds nothing.
    std::optional<vt::Date> overlapped;
    auto rows = tx.declareCursor(
        "select kaishiriqi, shixiaoriqi from baoxianmingxi where danganhao = :d and baoxianleixing = :k and "
        "bz_zuofei <> 1",
        {l.vehicle, vt::Value(l.kind)});
    long rc = rows->open();
    vt::Value from = vt::Value::null(vt::Type::DateTime), until = vt::Value::null(vt::Type::DateTime);
    while (rc == 0 && (rc = rows->fetch({&from, &until})) == 0) {
        if (until.isNull() || until.toDate() < start) continue;
        if (!l.end.isNull() && !from.isNull() && from.toDate() > l.end.toDate()) continue;
        if (!overlapped || *overlapped < until.toDate()) overlapped = until.toDate();
    }
    rows->close();
    if (rc < 0) return money_result::failed(tx);
    if (!overlapped) return money_result::done();
    return money_result::refused("该车第" + std::to_string(l.item) + "项保险有效期载止为" +
                                 vt::String(vt::Value(*overlapped), "yyyy-mm-dd") + ",请核实!");
}

money_answer<long> policy_save_prepare(vt::Transaction& tx, const std::vector<policy_line>& lines) {
    // A policy names its vehicle by the plate the window read: one changed meanwhile at another desk would
    // leave it under a plate no vehicle carries.
    std::vector<plate_read> plates;
    for (const policy_line& l : lines) plates.push_back({l.vehicle, l.plate});
    const std::optional<bool> renamed = plate_changed(tx, plates);
    if (!renamed) return money_result::failed(tx);
    if (*renamed) return money_result::changed();
    std::set<std::string> numbers;
    for (const policy_line& l : lines) numbers.insert(l.number);
    for (const std::string& number : numbers) {
        int64_t live = 0;
        if (tx.selectInto("select count(id) from baoxianmingxi where baoxiandanhao = :n and bz_zuofei = 0",
                          {vt::Value(number)}, {&live}) < 0)
            return money_result::failed(tx);
        if (live > 0) return money_result::refused(kPolicyNumberInUse);
    }
    for (const policy_line& l : lines) {
        const money_result period = policy_period_check(tx, l);
        if (!period.ok()) return period;
    }
    return next_key(tx, "baoxianmingxi", "id");
}
