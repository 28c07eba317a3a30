#include "policy_save.h"

#include <set>

#include "next_key.h"

money_result policy_period_check(vt::Transaction& tx, const policy_line& l) {
    vt::Value end = vt::Value::null(vt::Type::DateTime);
    const long rc = tx.selectInto(
        "select shixiaoriqi from baoxianmingxi where id = (select max(id) from baoxianmingxi where "
        "danganhao = :d and baoxianleixing = :k and bz_zuofei <> 1)",
        {l.vehicle, vt::Value(l.kind)}, {&end});
    if (rc < 0) return money_result::failed(tx);
    if (rc == 100 || end.isNull() || l.start.isNull()) return money_result::done();
    if (end.toDate() < l.start.toDate()) return money_result::done();
    return money_result::refused("该车第" + std::to_string(l.item) + "项保险有效期载止为" +
                                 vt::String(vt::Value(end.toDate()), "yyyy-mm-dd") + ",请核实!");
}

money_answer<long> policy_save_prepare(vt::Transaction& tx, const std::vector<policy_line>& lines) {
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
