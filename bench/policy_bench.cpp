// The uninsured-vehicle list's look-ups: the latest valid policy row of one kind for each of 2,000
// vehicles (two rows of the kind and one of another per vehicle), read as the list reads them (one
// statement for all vehicles), on a fresh SQLite file (BM_UninsuredLookups) and on the PostgreSQL server of
// VANTOREL_PG_URL in a schema of this run (BM_UninsuredLookupsPg, skipped without a server).
// BM_UninsuredLookupsPgVsSqlite runs both in one benchmark, alternately, and prints the medians and their
// ratio (pg_over_sqlite); per_vehicle_pg_ms is the former way, one look-up per vehicle, for comparison.
// Beside them the limit: the same statement on a plain libpq connection (libpq_ms, pg_over_libpq), and
// libpq_one_pass_ms, the same rows read by PostgreSQL's own one-pass form.
// The PostgreSQL tables are vacuumed and analysed once filled, as the server keeps a working database.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_timing.h"
#include "policy_sql.h"
#include "schema/schema.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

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

// The list's read; false when a vehicle's policy was missed.
bool lookUpOnce(vt::Transaction& tx) {
    const auto all = policy_latest_of_all(tx, "交强险");
    tx.rollback();
    return all && all->size() == kVehicles;
}

bool lookUpPerVehicle(vt::Transaction& tx) {
    long found = 0;
    for (int i = 1; i <= kVehicles; ++i) {
        const auto latest = policy_latest(tx, i, "交强险");
        if (latest && *latest) ++found;
    }
    tx.rollback();
    return found == kVehicles;
}

void lookUpAll(benchmark::State& state, vt::Transaction& tx) {
    for (auto _ : state)
        if (!lookUpOnce(tx)) state.SkipWithError("a vehicle's policy was not found");
    state.counters["vehicles"] = kVehicles;
}

// The list's statement as PostgreSQL receives it, and the same rows read in one pass (each vehicle's rows
// sorted newest first, the first one kept), which only PostgreSQL's own SQL can say.
constexpr const char* kLimitSql =
    "select p.danganhao, p.id, p.baoxiandanhao, p.baofei, p.baoe, p.toubaoriqi, p.kaishiriqi, p.shixiaoriqi "
    "from baoxianmingxi p join (select danganhao, max(id) as maxid from baoxianmingxi "
    "where baoxianleixing = $1 and bz_zuofei <> 1 group by danganhao) m on p.id = m.maxid";
constexpr const char* kOnePassSql =
    "select distinct on (danganhao) danganhao, id, baoxiandanhao, baofei, baoe, toubaoriqi, kaishiriqi, "
    "shixiaoriqi from baoxianmingxi where baoxianleixing = $1 and bz_zuofei <> 1 order by danganhao, id desc";

// The median time of `runs` executions of `sql` (prepared once) on a plain libpq connection reading the
// whole result; a negative time when a run missed a vehicle.
double libpqMs(const std::string& address, const char* sql, int runs) {
    PGconn* conn = PQconnectdb(address.c_str());
    PQclear(PQprepare(conn, "limit", sql, 1, nullptr));
    std::vector<double> ms;
    bool ok = PQstatus(conn) == CONNECTION_OK;
    for (int i = 0; ok && i < runs; ++i) {
        const char* kind[] = {"交强险"};
        const auto start = std::chrono::steady_clock::now();
        PGresult* r = PQexecPrepared(conn, "limit", 1, kind, nullptr, nullptr, 0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ok = PQntuples(r) == kVehicles;
        PQclear(r);
    }
    PQfinish(conn);
    return ok ? median(ms) : -1;
}

std::string settle(vt::Transaction& tx) {
    return settlePostgresTables(tx, "baoxianmingxi, table_车辆登记表");
}

std::string fillSettled(vt::Transaction& tx) {
    std::string problem = fill(tx);
    return problem.empty() ? settle(tx) : problem;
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
    onPostgresSchema(state, tx, "vantorel_policy_bench_", [&] {
        if (const std::string problem = fillSettled(tx); !problem.empty())
            return state.SkipWithError(problem.c_str());
        lookUpAll(state, tx);
    });
}
BENCHMARK(BM_UninsuredLookupsPg)->Unit(benchmark::kMillisecond);

void BM_UninsuredLookupsPgVsSqlite(benchmark::State& state) {
    vt::Transaction lite, pg;
    onSqliteFile(state, lite, [&] {
        if (const std::string problem = fill(lite); !problem.empty())
            return state.SkipWithError(problem.c_str());
        onPostgresSchema(state, pg, "vantorel_policy_ratio_", [&] {
            if (const std::string problem = fillSettled(pg); !problem.empty())
                return state.SkipWithError(problem.c_str());
            std::vector<double> liteMs, pgMs;
            bool ok = true;
            for (auto _ : state) {
                liteMs.push_back(msOf([&] { return lookUpOnce(lite); }, ok));
                pgMs.push_back(msOf([&] { return lookUpOnce(pg); }, ok));
            }
            bool perOk = true;
            const double perVehicle = msOf([&] { return lookUpPerVehicle(pg); }, perOk);
            const double limit = libpqMs(pg.Database, kLimitSql, 9),
                         onePass = libpqMs(pg.Database, kOnePassSql, 9);
            if (!ok || !perOk || limit < 0 || onePass < 0)
                return state.SkipWithError("a vehicle's policy was not found");
            state.counters["libpq_ms"] = limit;
            state.counters["pg_over_libpq"] = median(pgMs) / limit;
            state.counters["libpq_one_pass_ms"] = onePass;
            state.counters["sqlite_ms"] = median(liteMs);
            state.counters["pg_ms"] = median(pgMs);
            state.counters["pg_over_sqlite"] = median(pgMs) / median(liteMs);
            state.counters["per_vehicle_pg_ms"] = perVehicle;
        });
    });
}
BENCHMARK(BM_UninsuredLookupsPgVsSqlite)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
