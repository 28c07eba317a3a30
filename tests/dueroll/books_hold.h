// What the stored books of the fixed dues must hold whatever ran, in any order and at any number of desks:
// every vehicle's 欠费总数 is what its records explain; what the accrual's records hold for it (the arrears
// rows of its receipts and of the months it reached without one) is what its live monthly plans still ask
// of the months the accrual reached, a month whose accrual receipt is void nothing; no month of a live plan
// is received beyond its due, and each month's received amount is what the plan's live payments paid; at
// most one plan of a vehicle, year and fee type is live, and every live payment stands under one.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "arrears_explained.h"
#include "money_result.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value/value.h"

namespace vt::test {

// Empty when the books hold, else what does not. Reads what `tx` sees and rolls it back.
inline std::string duesBooksBroken(Transaction& tx) {
    tx.rollback();
    std::ostringstream out;
    const std::vector<std::pair<int64_t, Decimal>> vehicles = registeredArrears(tx);
    std::set<std::pair<int64_t, int64_t>> reached;  // year, month
    tx.query(
        "select niandu, yuefen from cheliang_gudingkoukuan", {}, [](const auto&) {},
        [&](const std::vector<Value>& row) {
            reached.emplace(row[0].toInt64(), row[1].toInt64());
            return true;
        });
    for (const auto& [vehicle, held] : vehicles) {
        const Value v(vehicle);
        const Decimal explained = explainedArrears(tx, vehicle);
        if (explained != held)
            out << "vehicle " << vehicle << " 欠费总数 " << held.toString() << ", its records explain "
                << explained.toString() << "; ";
        std::set<std::pair<int64_t, int64_t>> voided;
        tx.query(
            "select niandu, yuefen from fapiaomingxi where danganhao = :v and bz_zuofei = 1 and "
            "rtrim(caozuoyuan) = '系统生成'",
            {v}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                voided.emplace(row[0].toInt64(), row[1].toInt64());
                return true;
            });
        Decimal asked(0);
        std::map<std::tuple<std::string, int64_t, std::string>, int> live;  // plate, year, fee type
        tx.query(
            "select id, chehao, yearwhich, ltrim(rtrim(feiyongleixing)) from CHELIANG_feiyongleixing_guding "
            "where danganhao = :v and bz_zuofei = 0",
            {v}, [](const auto&) {},
            [&](const std::vector<Value>& plan) {
                const int64_t year = plan[2].toInt64();
                ++live[{Trim(plan[1].toString()), year, plan[3].toString()}];
                for (int m = 1; m <= 12; ++m) {
                    Value due, received, paid;
                    tx.selectInto("select YUEFEN" + std::to_string(m) + ", yuefen" + std::to_string(m) +
                                      "yishou from CHELIANG_feiyongleixing_guding where id = :i",
                                  {plan[0]}, {&due, &received});
                    tx.selectInto(
                        "select coalesce(sum(jiankuanjine), 0) from T_cheliang_guanlifei_jilubiao where "
                        "chepaiNO = :p and jiaokuanyear = :y and jiaokuanyue = :m and "
                        "ltrim(rtrim(feiyongleixing)) = :t and bz_ZUOFEI = 0",
                        {plan[1], plan[2], Value(m), plan[3]}, {&paid});
                    const Decimal open = due.toDecimal() - received.toDecimal();
                    if (open < Decimal(0))
                        out << "vehicle " << vehicle << " month " << m << " received beyond its due; ";
                    if (paid.toDecimal() != received.toDecimal())
                        out << "vehicle " << vehicle << " month " << m << " received "
                            << received.toDecimal().toString() << ", its live payments "
                            << paid.toDecimal().toString() << "; ";
                    if (reached.count({year, m}) && !voided.count({year, m}) && open > Decimal(0))
                        asked = asked + open;
                }
                return true;
            });
        for (const auto& [plan, n] : live)
            if (n > 1) out << "vehicle " << vehicle << " has " << n << " live plans of one year; ";
        Value accrued;
        tx.selectInto(
            "select coalesce(sum(qiankuan), 0) from qiankuanmingxi where danganhao = :v and "
            "coalesce(bz_zuofei, 0) <> 1 and qiankuanleixing = 1 and (fapiaohao is null or fapiaohao in "
            "(select fapiaohao from fapiaomingxi where rtrim(caozuoyuan) = '系统生成'))",
            {v}, {&accrued});
        if (accrued.toDecimal() != asked)
            out << "vehicle " << vehicle << " holds " << accrued.toDecimal().toString()
                << " for the months the accrual reached, its live plans ask " << asked.toString() << "; ";
        int64_t orphans = 0;
        tx.selectInto(
            "select count(*) from T_cheliang_guanlifei_jilubiao p where p.bz_ZUOFEI = 0 and p.chepaiNO in "
            "(select 车牌号码 from table_车辆登记表 where id = :v) and not exists (select 1 from "
            "CHELIANG_feiyongleixing_guding g where g.chehao = p.chepaiNO and g.yearwhich = p.jiaokuanyear "
            "and ltrim(rtrim(g.feiyongleixing)) = ltrim(rtrim(p.feiyongleixing)) and g.bz_zuofei = 0)",
            {v}, {&orphans});
        if (orphans > 0)
            out << "vehicle " << vehicle << ": " << orphans << " live payments under no live plan; ";
    }
    tx.rollback();
    return out.str();
}

// What a rule's outcome tells the clerk: its state, and a refusal's text (a failure's with `reason`).
inline std::string told(const money_result& r, bool reason = false) {
    switch (r.state) {
        case money_result::status::done:
            return "done";
        case money_result::status::changed:
            return "changed";
        case money_result::status::refused:
            return "refused " + r.error;
        default:
            return reason ? "failed " + r.error : "failed";
    }
}

}  // namespace vt::test
