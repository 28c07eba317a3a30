// The uninsured-vehicle list's look-ups, one vehicle after the other as the list makes them: the latest
// valid policy row of one kind for each of 2,000 vehicles (two rows of the kind and one of another per
// vehicle), on a fresh SQLite file (BM_UninsuredLookups) and on the PostgreSQL server of VANTOREL_PG_URL in
// a schema of this run (BM_UninsuredLookupsPg, skipped without a server).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_databases.h"
#include "policy_sql.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

constexpr int kVehicles = 2000;

// Fills a new database with the vehicles and their policies; an error text when it could not.
std::string fill(vt::Transaction& tx) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    for (int i = 1; i <= kVehicles; ++i) {
        const std::string n = std::to_string(i);
        tx.execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values (:a, :p, :o)",
                   {vt::Value(n), vt::Value("B" + n), vt::Value("车主" + n)});
        if (tx.SQLCode != 0) return tx.SQLErrText;
    }
    for (int i = 1; i <= kVehicles; ++i) {
        for (int k = 0; k < 3; ++k) {
            tx.execute(
                "insert into baoxianmingxi (id, baoxiandanhao, danganhao, baoxianleixing, shixiaoriqi) "
                "values (:id, :n, :d, :k, :e)",
                {vt::Value(static_cast<long>(i) * 3 + k), vt::Value("P" + std::to_string(i)),
                 vt::Value(static_cast<long>(i)), vt::Value(k == 2 ? "商业险" : "交强险"),
                 vt::Value(vt::ToDateTime("2025-06-30 23:59:59"))});
            if (tx.SQLCode != 0) return tx.SQLErrText;
        }
    }
    return tx.commit() == 0 ? std::string() : tx.SQLErrText;
}

void lookUpAll(benchmark::State& state, vt::Transaction& tx) {
    for (auto _ : state) {
        long found = 0;
        for (int i = 1; i <= kVehicles; ++i) {
            const auto latest = policy_latest(tx, i, "交强险");
            if (latest && *latest) ++found;
        }
        if (found != kVehicles) state.SkipWithError("a vehicle's policy was not found");
        tx.rollback();
    }
    state.counters["vehicles"] = kVehicles;
}

void lookUpFilled(benchmark::State& state, vt::Transaction& tx) {
    if (const std::string problem = fill(tx); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    lookUpAll(state, tx);
}

void BM_UninsuredLookups(benchmark::State& state) {
    vt::Transaction tx;
    onSqliteFile(state, tx, [&] { lookUpFilled(state, tx); });
}
BENCHMARK(BM_UninsuredLookups)->Unit(benchmark::kMillisecond);

void BM_UninsuredLookupsPg(benchmark::State& state) {
    vt::Transaction tx;
    onPostgresSchema(state, tx, "vantorel_policy_bench_", [&] { lookUpFilled(state, tx); });
}
BENCHMARK(BM_UninsuredLookupsPg)->Unit(benchmark::kMillisecond);

}  // namespace
