// Look-ups by key on the case-insensitive text columns: the next fee-bill number of a series among 20,000
// bills (20 days of 10 operators with 100 bills each), read as the bill form reads it at open and twice at
// save, and the vehicle finder's list (dw_cheliang_list, the register in its order, read as the clerk
// scrolls: timed to its first rows, the window's bar) over 20,000 vehicles. On a fresh SQLite file
// (BM_NextBillNumber, BM_VehicleFinderList) and on the PostgreSQL server of VANTOREL_PG_URL in a schema of
// this run (the ...Pg ones, skipped without a server).
//
// Counters: median_ms (the median of the timed runs). On PostgreSQL each run is followed, untimed, by its
// limit on a plain libpq connection (limit_ms, the median; ratio = median_ms / limit_ms): for the bill
// number, one round trip of an empty statement (no look-up can cost less); for the finder, the finder's
// statement without its ORDER BY read whole in single-row mode (every row as it lies, unsorted), which
// the first rows in order must not take longer than.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "dwmodel/datastore.h"
#include "fee_bill_number.h"
#include "register_chargebook.h"
#include "schema/schema.h"
#include "sql/dialect.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;
using vt::bench::msOf;

using vt::bench::insertRows;

constexpr int kBills = 20000;
constexpr int kVehicles = 20000;

// Bill i: day i / 1000 of December, operator "op" + (i / 100) % 10, sequence i % 100 + 1.
std::string billNumber(int i) {
    char text[40];
    std::snprintf(text, sizeof text, "202612%02dop%d%03d", i / 1000 + 1, i / 100 % 10, i % 100 + 1);
    return text;
}

std::string fill(vt::Transaction& tx, bool analyze) {
    if (vt::installSchema(tx) != 0) return "schema: " + tx.SQLErrText;
    const bool filled =
        insertRows(
            tx, "insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名)", kBills,
            [](int i) {
                return "'" + billNumber(i) + "', '鄂A" + std::to_string(i) + "', '车主" + std::to_string(i) +
                       "'";
            },
            0) &&
        insertRows(
            tx, "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态)", kVehicles,
            [](int i) {
                // Registration numbers in no order of their insertion.
                const std::string n = std::to_string((i * 7919) % kVehicles + 100000);
                return "'DJ" + n + "', '鄂A" + std::to_string(i) + "', '车主" + std::to_string(i) +
                       "', '正常经营'";
            },
            0);
    if (!filled) return tx.SQLErrText;
    if (analyze)
        for (const char* table : {"table_cheliangfeiyong_total", "table_车辆登记表"})
            tx.execute(std::string("analyze ") + table);
    return tx.commit() == 0 ? std::string() : tx.SQLErrText;
}

PGconn* limitConnection(vt::Transaction& tx) {
    if (tx.Database.rfind("postgresql://", 0) != 0) return nullptr;
    PGconn* conn = PQconnectdb(tx.Database.c_str());
    if (PQstatus(conn) == CONNECTION_OK) return conn;
    PQfinish(conn);
    return nullptr;
}

void report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& limits) {
    state.counters["median_ms"] = median(times);
    if (!limits.empty()) {
        state.counters["limit_ms"] = median(limits);
        state.counters["ratio"] = median(times) / median(limits);
    }
}

void nextNumber(benchmark::State& state, vt::Transaction& tx, bool analyze) {
    if (const std::string problem = fill(tx, analyze); !problem.empty())
        return state.SkipWithError(problem.c_str());
    PGconn* limitConn = limitConnection(tx);
    const vt::DateTime when(*vt::Date::make(2026, 12, 11), *vt::Time::make(9, 0, 0));
    std::vector<double> times, limits;
    for (auto _ : state) {
        std::optional<std::string> number;
        times.push_back(msOf([&] {
            const money_answer<std::string> next = fee_bill_next_number(tx, "op5", when);
            if (next.ok()) number = next.payload;
        }));
        state.SetIterationTime(times.back() / 1000);
        tx.rollback();
        if (number != "20261211op5101") {
            state.SkipWithError(("wrong next number: " + number.value_or(tx.SQLErrText)).c_str());
            break;
        }
        if (limitConn) limits.push_back(msOf([&] { PQclear(PQexec(limitConn, "")); }));
    }
    if (limitConn) PQfinish(limitConn);
    report(state, times, limits);
}

void finderList(benchmark::State& state, vt::Transaction& tx, bool analyze) {
    register_chargebook();
    if (const std::string problem = fill(tx, analyze); !problem.empty())
        return state.SkipWithError(problem.c_str());
    PGconn* limitConn = limitConnection(tx);
    std::string unsorted;
    if (limitConn) {
        vt::dw::DataStore probe("dw_cheliang_list");
        std::string select = probe.getSQLSelect();
        select = select.substr(0, select.rfind(" order by"));
        unsorted = vt::sql::translate(select, vt::sql::Dialect::PostgreSQL).sql;
    }
    std::vector<double> times, limits;
    for (auto _ : state) {
        long rows = 0;
        vt::dw::DataStore list("dw_cheliang_list");
        times.push_back(msOf([&] {
            list.setTransObject(tx);
            list.retrieve();
        }));
        state.SetIterationTime(times.back() / 1000);
        rows = list.rowCount();  // the rest, untimed: the list shows every vehicle
        list.reset();
        tx.rollback();
        if (rows != kVehicles) {
            state.SkipWithError(("the list read " + std::to_string(rows) + " rows").c_str());
            break;
        }
        if (limitConn) {
            limits.push_back(msOf([&] {
                PQsendQuery(limitConn, unsorted.c_str());
                PQsetSingleRowMode(limitConn);
                while (PGresult* r = PQgetResult(limitConn)) {
                    if (PQresultStatus(r) == PGRES_SINGLE_TUPLE)
                        for (int c = 0; c < PQnfields(r); ++c) benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
                    PQclear(r);
                }
            }));
        }
    }
    if (limitConn) PQfinish(limitConn);
    report(state, times, limits);
}

void BM_NextBillNumber(benchmark::State& state) {
    onSqliteFile(state, vt::sqlca(), [&] { nextNumber(state, vt::sqlca(), false); });
}
BENCHMARK(BM_NextBillNumber)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

void BM_NextBillNumberPg(benchmark::State& state) {
    onPostgresSchema(state, vt::sqlca(), "vantorel_lookup_bench_",
                     [&] { nextNumber(state, vt::sqlca(), true); });
}
BENCHMARK(BM_NextBillNumberPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

void BM_VehicleFinderList(benchmark::State& state) {
    onSqliteFile(state, vt::sqlca(), [&] { finderList(state, vt::sqlca(), false); });
}
BENCHMARK(BM_VehicleFinderList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_VehicleFinderListPg(benchmark::State& state) {
    onPostgresSchema(state, vt::sqlca(), "vantorel_finder_bench_",
                     [&] { finderList(state, vt::sqlca(), true); });
}
BENCHMARK(BM_VehicleFinderListPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace
