// The monthly accrual of the fixed dues over 10,000 vehicles: one call of accrue_month, from the locks to
// the commit, for a month not accrued before. Every vehicle has a live schedule of the year due in every
// month (100.00), every second one a second fee type (50.00, 20.00 of it received); one vehicle in ten
// has the month's first fee type collected already. Each timed run accrues the next month. On a fresh
// SQLite file (BM_MonthlyAccrual) and on the PostgreSQL server of VANTOREL_PG_URL in a schema of this
// run (BM_MonthlyAccrualPg, skipped without a server).
//
// Counters: median_ms (the median of the timed runs), receipts and lines (written by the last run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "dwmodel/datastore.h"
#include "monthly_accrual.h"
#include "register_costbook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

constexpr int kVehicles = 10000;
constexpr int kBatch = 500;
constexpr int kYear = 2026;

// Inserts one row per vehicle, kBatch to a statement; `row` gives the values of vehicle i (from 1).
template <class Row>
bool insertRows(vt::Transaction& tx, const std::string& head, int count, Row row) {
    for (int first = 1; first <= count; first += kBatch) {
        std::string sql = head + " values ";
        for (int i = first; i < first + kBatch && i <= count; ++i)
            sql += (i == first ? "(" : ", (") + row(i) + ")";
        if (tx.execute(sql) != 0) return false;
    }
    return true;
}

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
    std::vector<double> times;
    for (auto _ : state) {
        ++month;
        vt::dw::DataStore r("d_fapiaomingxi"), l("d_shoukuan_updata"), a("d_qiankuanmingxi"),
            g("d_cheliang_gudingkoukuan");
        accrual_buffers buffers{r, l, a, g};
        const vt::DateTime started(*vt::Date::make(kYear, month, 1), *vt::Time::make(1, 0, 0));
        const auto start = std::chrono::steady_clock::now();
        const accrual_result result = accrue_month(tx, kMonthlyPlan, kYear, month, started, buffers);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(times.back());
        if (result.state != accrual_result::State::Accrued) {
            state.SkipWithError(("the month was not accrued: " + result.error).c_str());
            break;
        }
        receipts = result.vehicles;
        lines = result.lines;
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1000;
    }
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

}  // namespace
