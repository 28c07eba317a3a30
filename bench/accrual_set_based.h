// The monthly accrual written set-based for PostgreSQL: the limit the accrual's own run is weighed
// against, by the accrual benchmark and the office benchmark.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace vt::bench {

// The month's accrual written set-based for PostgreSQL: the lines of the dues still open and not collected,
// a receipt and an arrears row per vehicle, the register's arrears and the run's log row, numbered on from
// the highest keys. Answers the milliseconds until the writes are done (the caller rolls back).
inline double setBasedAccrual(PGconn* conn, int year, int month) {
    const std::string y = std::to_string(year), m = std::to_string(month);
    const std::string due = "g.yuefen" + m, paid = "g.yuefen" + m + "yishou";
    const std::string stamp = "timestamp '" + y + "-" + (month < 10 ? "0" : "") + m + "-01 01:00:00'";
    const std::string quarter = std::to_string((month + 2) / 3);
    const std::string sql =
        "begin;"
        "create temp table acc_base on commit drop as select"
        " (select coalesce(max(fapiaohao), 0) from fapiaomingxi) as r,"
        " (select coalesce(max(id), 0) from shoukuan) as l,"
        " (select coalesce(max(id), 0) from qiankuanmingxi) as a,"
        " (select coalesce(max(id), 0) from cheliang_gudingkoukuan) as g;"
        "create temp table acc_lines on commit drop as"
        " select d.*, dense_rank() over (order by d.v) as rn, row_number() over (order by d.v, d.gid) as ln"
        " from (select g.danganhao as v, c.chehao, trim(g.feiyongleixing)::int as t, g.id as gid,"
        " " +
        due + " - coalesce(" + paid +
        ", 0) as amount"
        " from cheliang_feiyongleixing_guding g join chedui_cheliang c on c.id = g.danganhao"
        " where g.bz_zuofei = 0 and g.yearwhich = " +
        y + " and " + due +
        " > -1"
        " and " +
        due + " - coalesce(" + paid +
        ", 0) > 0"
        " and not exists (select 1 from shoukuan s where s.danganhao = g.danganhao and s.niandu = " +
        y + " and s.yuefen = " + m +
        " and s.feiyongleixing = trim(g.feiyongleixing)::int"
        " and coalesce(s.bz_zuofei, 0) <> 1)) d;"
        "insert into shoukuan (fapiaohao, chehao, danganhao, niandu, yuefen, jidu, shoukuanriqi, caozuoyuan,"
        " id, feiyongleixing, fukuanleixing, beizhu, jine)"
        " select b.r + rn, chehao, v, " +
        y + ", " + m + ", " + quarter + ", " + stamp +
        ", '系统生成',"
        " b.l + ln, t, 2, '', amount from acc_lines, acc_base b;"
        "create temp table acc_receipts on commit drop as select rn, v, min(chehao) as chehao, sum(amount) as"
        " total, min(ln) as first, max(ln) as last from acc_lines group by rn, v;"
        "insert into fapiaomingxi (fapiaohao, chehao, danganhao, niandu, yuefen, jidu, shoukuanriqi, "
        "caozuoyuan,"
        " shifu, beizhu, pingzhenghao1, pingzhenghao2, yingfu, qiankuan)"
        " select b.r + rn, chehao, v, " +
        y + ", " + m + ", " + quarter + ", " + stamp +
        ", '系统生成',"
        " 0, '交款', b.l + first, b.l + last, total, total from acc_receipts, acc_base b;"
        "insert into qiankuanmingxi (fapiaohao, chehao, danganhao, niandu, yuefen, jidu, qiankuanriqi,"
        " caozuoyuan, id, qiankuan, qiankuanleixing, beizhu)"
        " select b.r + rn, chehao, v, " +
        y + ", " + m + ", " + quarter + ", " + stamp +
        ", '系统生成',"
        " b.a + rn, total, 1, '交款' from acc_receipts, acc_base b;"
        "update table_车辆登记表 r set 欠费总数 = 欠费总数 + a.total from acc_receipts a where r.id = a.v;"
        "insert into cheliang_gudingkoukuan (id, niandu, yuefen, time, type) select g + 1, " +
        y + ", " + m + ", " + stamp + ", '自动' from acc_base;";
    const auto start = std::chrono::steady_clock::now();
    PGresult* r = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) std::fprintf(stderr, "set-based accrual: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    PQclear(PQexec(conn, "rollback"));
    return ok ? ms : -1;
}

}  // namespace vt::bench
