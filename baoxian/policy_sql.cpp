/*
 * Runs the reads of baoxianmingxi that the insurance windows share and shows the error box when
 * one fails. In the optional results an outer null means a failed read, while "nothing found" is
 * an ordinary value: a count of 0, an empty inner optional, or a vehicle absent from the map.
 * policy_kinds_of_vehicle calls policy_latest once per kind. policy_latest_of_all answers the same
 * question for the whole table in one query, so the two must keep the same row conditions.
 */
#include "policy_sql.h"

#include "f_dberror_box.h"
#include "next_key.h"
#include "text/text.h"
#include "window/window.h"

void policy_dberror(vt::Transaction& tx) {
    f_dberror_box(tx.SQLErrText);
}

std::optional<long> policy_live_count(vt::Transaction& tx, const std::string& number) {
    int64_t count = 0;
    tx.selectInto("select count(id) from baoxianmingxi where baoxiandanhao = :n and bz_zuofei = 0",
                  {vt::Value(number)}, {&count});
    // An unset SQLCode counts as -1, so a statement that left no code is treated as failed instead
    // of as a count of 0.
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    return static_cast<long>(count);
}

money_answer<long> policy_next_id(vt::Transaction& tx) {
    return next_key(tx, "baoxianmingxi", "id");
}

std::optional<std::optional<LatestPolicy>> policy_latest(vt::Transaction& tx, long danganhao,
                                                         const std::string& kind) {
    int64_t maxid = 0;
    tx.selectInto(
        "select max(id) from baoxianmingxi where danganhao = :d and baoxianleixing = :k and "
        "bz_zuofei <> 1",
        {vt::Value(danganhao), vt::Value(kind)}, {&maxid});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    // max(id) yields one row even when nothing matches, so "none" shows as an id not above zero,
    // not as a not-found code. The empty inner optional is built explicitly because returning
    // std::nullopt here would tell the caller that the read failed.
    if (maxid <= 0) return std::optional<LatestPolicy>();
    LatestPolicy p;
    p.id = maxid;
    p.baofei = vt::Value::null(vt::Type::Decimal);
    p.baoe = vt::Value::null(vt::Type::Decimal);
    p.toubaoriqi = p.kaishiriqi = p.shixiaoriqi = vt::Value::null(vt::Type::DateTime);
    tx.selectInto(
        "select baoxiandanhao, baofei, baoe, toubaoriqi, kaishiriqi, shixiaoriqi from baoxianmingxi "
        "where id = :id",
        {vt::Value(maxid)},
        {&p.baoxiandanhao, &p.baofei, &p.baoe, &p.toubaoriqi, &p.kaishiriqi, &p.shixiaoriqi});
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    p.baoxiandanhao = vt::Trim(p.baoxiandanhao);
    return std::optional<LatestPolicy>(std::move(p));
}

std::optional<std::map<long, LatestPolicy>> policy_latest_of_all(vt::Transaction& tx,
                                                                 const std::string& kind) {
    std::map<long, LatestPolicy> all;
    // The live rows of the kind, newest first within each vehicle: the first of each vehicle is its
    // latest. One pass over the table on every back-end.
    bool first = true;
    vt::Value vehicle;
    tx.query(
        "select danganhao, id, baoxiandanhao, baofei, baoe, toubaoriqi, kaishiriqi, shixiaoriqi "
        "from baoxianmingxi where baoxianleixing = :k and bz_zuofei <> 1 order by danganhao, id desc",
        {vt::Value(kind)}, nullptr, [&](const std::vector<vt::Value>& row) {
            // Relies on the order by above. For rows (vehicle 7, id 12), (7, 9), (8, 3) the second
            // is skipped as the same vehicle, leaving id 12 for 7 and id 3 for 8. Null is compared
            // before the numbers, and `first` keeps the still unset `vehicle` from matching the
            // first row.
            const bool same = !first && row[0].isNull() == vehicle.isNull() &&
                              (row[0].isNull() || row[0].toInt64() == vehicle.toInt64());
            first = false;
            if (same) return true;
            vehicle = row[0];
            LatestPolicy& p = all[static_cast<long>(row[0].toInt64())];
            p.id = row[1].toInt64();
            p.baoxiandanhao = vt::Trim(row[2].toString());
            p.baofei = row[3].isNull() ? vt::Value::null(vt::Type::Decimal) : vt::Value(row[3].toDecimal());
            p.baoe = row[4].isNull() ? vt::Value::null(vt::Type::Decimal) : vt::Value(row[4].toDecimal());
            // These pointers follow select columns 5 to 7; reordering one list without the other
            // would put dates in the wrong fields.
            vt::Value* dates[] = {&p.toubaoriqi, &p.kaishiriqi, &p.shixiaoriqi};
            for (int i = 0; i < 3; ++i) {
                const vt::Value& v = row[static_cast<size_t>(5 + i)];
                *dates[i] = v.isNull() ? vt::Value::null(vt::Type::DateTime) : vt::Value(v.toDateTime());
            }
            return true;
        });
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    return all;
}

std::optional<std::vector<KindPolicy>> policy_kinds_of_vehicle(vt::Transaction& tx, long danganhao) {
    std::vector<KindPolicy> kinds;
    auto cursor = tx.declareCursor("select 投保险种编号, 投保险种名称 from tab_投保险种");
    if (cursor->open() != 0) {
        policy_dberror(tx);
        return std::nullopt;
    }
    long rc;
    for (;;) {
        KindPolicy k;
        if ((rc = cursor->fetch({&k.code, &k.name})) != 0) break;
        kinds.push_back(std::move(k));
    }
    // rc is judged only after the close, so the cursor is closed on a failed fetch too, and is no
    // longer open when the loop below runs its own queries on the same transaction.
    cursor->close();
    if (rc == -1) {
        policy_dberror(tx);
        return std::nullopt;
    }
    for (KindPolicy& kind : kinds) {
        auto latest = policy_latest(tx, danganhao, kind.name);
        // policy_latest has already reported the error. A kind with no valid row is not a failure:
        // it stays in the list with an empty `latest`.
        if (!latest) return std::nullopt;
        kind.latest = std::move(*latest);
    }
    return kinds;
}
