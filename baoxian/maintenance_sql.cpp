/*
 * Reads names and validity ends from the maintenance register and derives texts, quarters and the
 * still-valid test from plain values, with no state of its own.
 */
#include "maintenance_sql.h"

#include <cstdint>

#include "next_key.h"
#include "policy_sql.h"
#include "text/text.h"

std::string maintenance_kind_name(vt::Transaction& tx, long kind) {
    std::string name;
    tx.selectInto("select jidujianleixing from cheliang_jidujianleixing where id = :id", {vt::Value(kind)},
                  {&name});
    return tx.SQLCode.value_or(-1) == 0 ? vt::Trim(name) : std::string();
}

std::optional<std::optional<vt::DateTime>> maintenance_current_end(vt::Transaction& tx, long danganhao,
                                                                   long kind) {
    vt::Value id;
    tx.selectInto(
        "select max(id) from cheliang_jidujian where leixing = :k and danganhao = :d "
        "and yibanli = 1 and bz_zuofei = 0",
        {vt::Value(kind), vt::Value(danganhao)}, {&id});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    // The outer optional tells whether the read worked, the inner one whether there is an end.
    // Returning nullopt here would turn "no record" into "read failed".
    if (id.isNull() || id.toInt64() <= 0) return std::optional<vt::DateTime>();
    vt::Value end;
    tx.selectInto("select shixiaoriqi from cheliang_jidujian where bz_zuofei = 0 and id = :id", {id}, {&end});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    if (end.isNull()) return std::optional<vt::DateTime>();
    return std::optional<vt::DateTime>(end.toDateTime());
}

money_answer<long> maintenance_next_id(vt::Transaction& tx) {
    return next_key(tx, "cheliang_jidujian", "id");
}

bool maintenance_still_valid(const vt::DateTime& currentEnd, vt::Date start) {
    // An end of 2013-03-31 23:59:59 blocks a start on 2013-03-31 but not one on 2013-04-01; an end
    // at 00:00:00 does not block its own day.
    return currentEnd >= vt::DateTime(start, *vt::Time::make(23, 59, 59));
}

std::string maintenance_still_valid_text(const std::string& kindName, const vt::DateTime& currentEnd) {
    return "该车 [" + kindName + "] 季度检有效期载止为" +
           vt::String(vt::Value(currentEnd), "yyyy-mm-dd hh:mm:ss") + ",请核实!";
}

std::string maintenance_period_text(vt::Date start, vt::Date end) {
    return vt::String(vt::Value(start), "yyyy.mm.dd") + "-" + vt::String(vt::Value(end), "yyyy.mm.dd");
}

long maintenance_quarter(int month) {
    // Integer division groups the months in threes: 3 gives 2 / 3 + 1 = 1, 4 gives 2 and 12 gives
    // 4.
    return (month - 1) / 3 + 1;
}
