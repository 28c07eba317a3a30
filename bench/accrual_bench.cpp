// The monthly accrual of the fixed dues over 10,000 vehicles: one call of accrue_month, from the locks to
// the commit, for a month not accrued before. Every vehicle has a live schedule of the year due in every
// month (100.00), every second one a second fee type (50.00, 20.00 of it received); one vehicle in ten
// has the month's first fee type collected already. Each timed run accrues the next month. On a fresh
// SQLite file (BM_MonthlyAccrual) and on the PostgreSQL server of VANTOREL_PG_URL in a schema of this
// run (BM_MonthlyAccrualPg, skipped without a server).
//
// Counters: median_ms (the median of the timed runs), receipts and lines (written by the last run). On
// PostgreSQL each timed run is preceded, untimed, by its limit: the same month accrued set-based by a
// handful of SQL statements on a plain libpq connection, then rolled back (limit_ms, the median; ratio =
// median_ms / limit_ms). BM_MonthlyAccrualPgVsSqlite accrues the same months on both back-ends in turn
// and prints pg_over_sqlite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "accrual_set_based.h"
#include "bench_databases.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "dwmodel/datastore.h"
#include "monthly_accrual.h"
#include "register_costbook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

using vt::bench::insertRows;
using vt::bench::setBasedAccrual;

constexpr int kVehicles = 10000;
constexpr int kYear = 2026;

std::string months(const char* due) {
    std::string v;
    for (int m = 1; m <= 12; ++m) v += std::string(", ") + due;
    return v;
}

std::string fill(vt::Transaction& tx) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    const std::string dueColumns =
        "YUEFEN1, YUEFEN2, YUEFEN3, YUEFEN4, YUEFEN5, YUEFEN6, YUEFEN7, YUEFEN8, YUEFEN9, YUEFEN10, "
        "YUEFEN11, "
        "YUEFEN12";
    const bool filled =
        insertRows(tx, "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态)", kVehicles,
                   [](int i) {
                       const std::string n = std::to_string(i);
                       return "'" + n + "', '鄂A" + n + "', '车主" + n + "', '正常经营'";
                   }) &&
        insertRows(
            tx,
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, " +
                dueColumns + ")",
            kVehicles,
            [](int i) {
                return std::to_string(i) + ", '鄂A" + std::to_string(i) + "', '1', 2026" + months("100");
            }) &&
        insertRows(
            tx,
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
            "yuefen1yishou, yuefen2yishou, yuefen3yishou, yuefen4yishou, yuefen5yishou, yuefen6yishou, " +
                dueColumns + ")",
            kVehicles / 2,
            [](int i) {
                return std::to_string(2 * i) + ", '鄂A" + std::to_string(2 * i) + "', '2', 2026" +
                       months("20").substr(0, 6 * 4) + months("50");
            }) &&
        insertRows(tx,
                   "insert into shoukuan (id, danganhao, niandu, yuefen, feiyongleixing, jine, bz_zuofei)",
                   kVehicles / 10 * 12, [](int i) {
                       return std::to_string(i) + ", " + std::to_string((i - 1) / 12 * 10 + 1) + ", 2026, " +
                              std::to_string((i - 1) % 12 + 1) + ", 1, 100, 0";
                   });
    if (!filled) return tx.SQLErrText;
    return tx.commit() == 0 ? std::string() : tx.SQLErrText;
}

void accrue(benchmark::State& state, bool analyze) {
    vt::Transaction& tx = vt::sqlca();
    register_dueroll();
    register_feedesk();
    register_costbook();
    if (const std::string problem = fill(tx); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    if (analyze) {
        for (const char* table : {"table_车辆登记表", "CHELIANG_feiyongleixing_guding", "shoukuan"})
            tx.execute(std::string("analyze ") + table);
        tx.commit();
    }
    int month = 0;
    long receipts = 0, lines = 0;
    std::vector<double> times, limits;
    PGconn* limitConn = analyze ? PQconnectdb(tx.Database.c_str()) : nullptr;
    if (limitConn && PQstatus(limitConn) != CONNECTION_OK) {
        PQfinish(limitConn);
        limitConn = nullptr;
    }
    for (auto _ : state) {
        ++month;
        if (limitConn) limits.push_back(setBasedAccrual(limitConn, kYear, month));
        vt::dw::DataStore r("d_fapiaomingxi"), l("d_shoukuan_updata"), a("d_qiankuanmingxi"),
            g("d_cheliang_gudingkoukuan");
        accrual_buffers buffers{r, l, a, g};
        const vt::DateTime started(*vt::Date::make(kYear, month, 1), *vt::Time::make(1, 0, 0));
        const auto start = std::chrono::steady_clock::now();
        const money_answer<accrual_run> result =
            money_commit(tx, accrue_month(tx, kMonthlyPlan, kYear, month, started, buffers));
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(times.back());
        if (result.state != money_result::status::done) {
            state.SkipWithError(("the month was not accrued: " + result.error).c_str());
            break;
        }
        receipts = result.payload.vehicles;
        lines = result.payload.lines;
    }
    if (!times.empty()) {
        state.counters["median_ms"] = median(times) * 1000;
        if (!limits.empty()) {
            state.counters["limit_ms"] = median(limits);
            state.counters["ratio"] = median(times) * 1000 / median(limits);
        }
    }
    if (limitConn) PQfinish(limitConn);
    state.counters["receipts"] = static_cast<double>(receipts);
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_MonthlyAccrual(benchmark::State& state) {
    onSqliteFile(state, vt::sqlca(), [&] { accrue(state, false); });
}
BENCHMARK(BM_MonthlyAccrual)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_MonthlyAccrualPg(benchmark::State& state) {
    onPostgresSchema(state, vt::sqlca(), "vantorel_accrual_bench_", [&] { accrue(state, true); });
}
BENCHMARK(BM_MonthlyAccrualPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same months on SQLite and on PostgreSQL, one after the other in each iteration.
void BM_MonthlyAccrualPgVsSqlite(benchmark::State& state) {
    vt::Transaction lite;
    register_dueroll();
    register_feedesk();
    register_costbook();
    onSqliteFile(state, lite, [&] {
        if (const std::string problem = fill(lite); !problem.empty())
            return state.SkipWithError(problem.c_str());
        onPostgresSchema(state, vt::sqlca(), "vantorel_accrual_ratio_", [&] {
            vt::Transaction& pg = vt::sqlca();
            if (const std::string problem = fill(pg); !problem.empty())
                return state.SkipWithError(problem.c_str());
            for (const char* table : {"table_车辆登记表", "CHELIANG_feiyongleixing_guding", "shoukuan"})
                pg.execute(std::string("analyze ") + table);
            pg.commit();
            std::vector<double> liteMs, pgMs;
            int month = 0;
            for (auto _ : state) {
                ++month;
                const vt::DateTime started(*vt::Date::make(kYear, month, 1), *vt::Time::make(1, 0, 0));
                for (vt::Transaction* tx : {&lite, &pg}) {
                    vt::dw::DataStore r("d_fapiaomingxi"), l("d_shoukuan_updata"), a("d_qiankuanmingxi"),
                        g("d_cheliang_gudingkoukuan");
                    accrual_buffers buffers{r, l, a, g};
                    const auto start = std::chrono::steady_clock::now();
                    const money_answer<accrual_run> result =
                        money_commit(*tx, accrue_month(*tx, kMonthlyPlan, kYear, month, started, buffers));
                    (tx == &lite ? liteMs : pgMs)
                        .push_back(std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
                    if (result.state != money_result::status::done)
                        return state.SkipWithError(("the month was not accrued: " + result.error).c_str());
                }
                state.SetIterationTime((liteMs.back() + pgMs.back()) / 1000);
            }
            state.counters["sqlite_ms"] = median(liteMs);
            state.counters["pg_ms"] = median(pgMs);
            state.counters["pg_over_sqlite"] = median(pgMs) / median(liteMs);
        });
    });
}
BENCHMARK(BM_MonthlyAccrualPgVsSqlite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
