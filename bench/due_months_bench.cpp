// The dates of a thirty-year car loan's repayment schedule (360 months, the 31st due, so that most months
// fall back to their last day), read as the schedule's generation reads them (loan_due_months, one
// statement). BM_LoanDueMonthsPgVsSqlite runs it on a fresh SQLite file and on the PostgreSQL
// server of VANTOREL_PG_URL in a schema of this run (skipped without a server), alternately, and prints
// the medians and their ratio (pg_over_sqlite); per_month_pg_ms is the former way, up to three statements
// a month, once, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_timing.h"
#include "loan_due_months.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

constexpr size_t kMonths = 360;
const vt::DateTime kFirst(vt::Date::make(2013, 1, 1).value(), vt::Time());

bool readAll(vt::Transaction& tx) {
    std::string failed;
    const auto months = loan_due_months(tx, kFirst, 31, kMonths, failed);
    tx.rollback();
    return months && months->size() == kMonths;
}

// The former way: the day due, its correction to the month's end, and the next month, a statement each.
bool readMonthByMonth(vt::Transaction& tx) {
    auto add = [&](const char* unit, long long n, const vt::DateTime& from) {
        vt::Value out;
        tx.selectInto(std::string("select dateadd(") + unit + ", :n, :d) from tb_gy_xtcsb",
                      {vt::Value(n), vt::Value(from)}, {&out});
        return out;
    };
    vt::DateTime start = kFirst;
    for (size_t i = 0; i < kMonths; ++i) {
        vt::Value due = add("dd", 30, start);
        if (due.isNull()) return false;
        if (due.toDateTime().date().month() != start.date().month())
            due = add("dd", 30 - due.toDateTime().date().day(), start);
        const vt::Value next = add("mm", 1, start);
        if (due.isNull() || next.isNull()) return false;
        start = next.toDateTime();
    }
    tx.rollback();
    return true;
}

void BM_LoanDueMonthsPgVsSqlite(benchmark::State& state) {
    vt::Transaction lite, pg;
    onSqliteFile(state, lite, [&] {
        if (vt::installSchema(lite) != 0) return state.SkipWithError(lite.SQLErrText.c_str());
        onPostgresSchema(state, pg, "vantorel_due_months_ratio_", [&] {
            if (vt::installSchema(pg) != 0) return state.SkipWithError(pg.SQLErrText.c_str());
            std::vector<double> liteMs, pgMs;
            bool ok = true;
            for (auto _ : state) {
                liteMs.push_back(msOf([&] { return readAll(lite); }, ok));
                pgMs.push_back(msOf([&] { return readAll(pg); }, ok));
            }
            bool perOk = true;
            const double perMonth = msOf([&] { return readMonthByMonth(pg); }, perOk);
            if (!ok || !perOk) return state.SkipWithError("a month's dates were not read");
            state.counters["months"] = static_cast<double>(kMonths);
            state.counters["sqlite_ms"] = median(liteMs);
            state.counters["pg_ms"] = median(pgMs);
            state.counters["pg_over_sqlite"] = median(pgMs) / median(liteMs);
            state.counters["per_month_pg_ms"] = perMonth;
        });
    });
}
BENCHMARK(BM_LoanDueMonthsPgVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
