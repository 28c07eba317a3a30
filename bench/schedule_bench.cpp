// The batch generation of a year's service-fee schedules over 2,000 vehicles: schedule_write_all from the
// first statement to the commit, each vehicle's schedule of the year stored already (every second one with
// 30.00 received in March, which the new schedule keeps). Each timed run replaces them all again (on
// PostgreSQL after an untimed vacuum of the rows the run before replaced).
// BM_ScheduleBatchPgVsSqlite runs it on a fresh SQLite file and on the PostgreSQL server of VANTOREL_PG_URL
// in a schema of this run (skipped without a server), alternately, and prints the medians and their ratio
// (pg_over_sqlite); per_vehicle_pg_ms is the former way, a read, a deletion and an insertion per vehicle,
// once, for comparison.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "fixed_plan.h"
#include "schedule_store.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

constexpr int kVehicles = 2000;
constexpr long kYear = 2026;

std::string fill(vt::Transaction& tx) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    std::string columns = "danganhao, chehao, feiyongleixing, yearwhich, yuefen3yishou";
    for (int m = 1; m <= 12; ++m) columns += ", YUEFEN" + std::to_string(m);
    const bool filled = vt::bench::insertRows(
        tx, "insert into CHELIANG_feiyongleixing_guding (" + columns + ")", kVehicles, [](int i) {
            std::string v = std::to_string(i) + ", '鄂A" + std::to_string(i) + "', '1', " +
                            std::to_string(kYear) + (i % 2 ? ", 30" : ", 0");
            for (int m = 1; m <= 12; ++m) v += ", 100";
            return v;
        });
    if (!filled) return tx.SQLErrText;
    return tx.commit() == 0 ? std::string() : tx.SQLErrText;
}

std::string settle(vt::Transaction& tx) {
    return settlePostgresTables(tx, "CHELIANG_feiyongleixing_guding");
}

std::vector<plan_row> batch() {
    std::vector<plan_row> rows;
    for (int i = 1; i <= kVehicles; ++i)
        rows.push_back(
            {i, "鄂A" + std::to_string(i), 1, kYear, schedule_split(kMonthlyPlan, vt::Decimal(1200))});
    return rows;
}

bool generate(vt::Transaction& tx, const std::vector<plan_row>& rows) {
    return schedule_write_all(tx, kMonthlyPlan, rows, true, [] { return true; }) == schedule_written::Saved;
}

// The former way: each vehicle's received amounts read, its schedule deleted and written, one by one.
bool generateOneByOne(vt::Transaction& tx, const std::vector<plan_row>& rows) {
    const std::string where =
        " where danganhao = :d and ltrim(rtrim(feiyongleixing)) = :f and yearwhich = :y";
    std::string paid, columns = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei",
                      values = ":d, :c, :f, :y, 0";
    for (int p = 1; p <= 12; ++p) {
        const std::string n = std::to_string(p);
        paid += (p > 1 ? ", " : "") + kMonthlyPlan.paid(p);
        columns += ", " + kMonthlyPlan.due(p) + ", " + kMonthlyPlan.paid(p);
        values += ", :due" + n + ", :paid" + n;
    }
    for (const plan_row& row : rows) {
        std::vector<vt::Value> received(12, vt::Value(vt::Decimal(0)));
        vt::Intos into;
        for (vt::Value& v : received) into.push_back(&v);
        const vt::Params name{vt::Value(row.danganhao), vt::Value("1"), vt::Value(row.year)};
        if (tx.selectInto(
                "select " + paid + " from CHELIANG_feiyongleixing_guding" + where +
                    " and bz_zuofei = 0 and id = (select max(id) from CHELIANG_feiyongleixing_guding" +
                    where + " and bz_zuofei = 0)",
                name, into) < 0 ||
            tx.execute("delete from CHELIANG_feiyongleixing_guding" + where, name) < 0)
            return false;
        vt::Params params{vt::Value(row.danganhao), vt::Value(row.chehao), vt::Value("1"),
                          vt::Value(row.year)};
        for (int p = 0; p < 12; ++p) {
            params.push_back(vt::Value(row.due[static_cast<size_t>(p)]));
            params.push_back(received[static_cast<size_t>(p)].isNull() ? vt::Value(vt::Decimal(0))
                                                                       : received[static_cast<size_t>(p)]);
        }
        if (tx.execute("insert into CHELIANG_feiyongleixing_guding (" + columns + ") values (" + values + ")",
                       params) != 0)
            return false;
    }
    return tx.commit() == 0;
}

void BM_ScheduleBatchPgVsSqlite(benchmark::State& state) {
    const std::vector<plan_row> rows = batch();
    vt::Transaction lite, pg;
    onSqliteFile(state, lite, [&] {
        if (const std::string problem = fill(lite); !problem.empty())
            return state.SkipWithError(problem.c_str());
        onPostgresSchema(state, pg, "vantorel_schedule_ratio_", [&] {
            std::string problem = fill(pg);
            if (problem.empty()) problem = settle(pg);
            if (!problem.empty()) return state.SkipWithError(problem.c_str());
            std::vector<double> liteMs, pgMs;
            bool ok = true;
            for (auto _ : state) {
                liteMs.push_back(msOf([&] { return generate(lite, rows); }, ok));
                // The rows the last run replaced are vacuumed away first, as between two yearly runs.
                if (const std::string problem = settle(pg); !problem.empty())
                    return state.SkipWithError(problem.c_str());
                pgMs.push_back(msOf([&] { return generate(pg, rows); }, ok));
            }
            bool perOk = true;
            const double perVehicle = msOf([&] { return generateOneByOne(pg, rows); }, perOk);
            if (!ok || !perOk) return state.SkipWithError("a batch was not saved");
            state.counters["vehicles"] = kVehicles;
            state.counters["sqlite_ms"] = median(liteMs);
            state.counters["pg_ms"] = median(pgMs);
            state.counters["pg_over_sqlite"] = median(pgMs) / median(liteMs);
            state.counters["per_vehicle_pg_ms"] = perVehicle;
        });
    });
}
BENCHMARK(BM_ScheduleBatchPgVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
