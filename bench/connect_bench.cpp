// A workstation's connect to a schema that holds the current server functions, against a bare libpq
// connect that sends the same first statement (the session's settings, the schema's shared lock, the
// functions' check: sql::sessionStartSql): what the program itself adds to a start, a reconnect and a
// list's own connection. Beside it, not judged, the plain ratio against a bare connect that sends the
// settings alone (what the lock and the check cost a fresh server session shows there). The three connect
// to the same schema in every round, each round starting with the next of them, in one run; the ratios of
// their medians are told, the first beside its bound.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_timing.h"
#include "sql/postgresql_connect.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;

// The program's connect over one sending the same statements with libpq alone.
constexpr double kConnectBound = 1.05;

// A bare libpq connect with the program's connect options that sends `statements` and lets go; false
// when it could not connect or a statement failed.
bool bareConnect(const std::string& url, const std::string& statements) {
    const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {url.c_str(), "UTF8", "vantorel", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(conn, statements.c_str());
        const ExecStatusType status = PQresultStatus(r);
        ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQfinish(conn);
    return ok;
}

void BM_ConnectPg(benchmark::State& state) {
    vt::Transaction first;
    onPostgresSchema(state, first, "vantorel_connect_", [&] {
        const std::string url = first.Database;
        const std::string same = vt::sql::sessionStartSql();
        const std::string settings =
            "SET DateStyle = 'ISO, YMD'; SET client_min_messages = warning; SET lock_timeout = 10000";
        std::vector<double> programMs, sameMs, plainMs, loads;
        std::string failed;
        const std::array<std::function<void()>, 3> connects{
            [&] {
                programMs.push_back(vt::bench::msOf([&] {
                    vt::Transaction t;
                    t.Database = url;
                    if (t.connect() != 0)
                        failed = t.SQLErrText;
                    else
                        t.disconnect();
                }));
            },
            [&] {
                bool ok = true;
                sameMs.push_back(vt::bench::msOf([&] { return bareConnect(url, same); }, ok));
                if (!ok) failed = "the bare connect with the program's statements failed";
            },
            [&] {
                bool ok = true;
                plainMs.push_back(vt::bench::msOf([&] { return bareConnect(url, settings); }, ok));
                if (!ok) failed = "the bare connect with the settings failed";
            }};
        size_t round = 0;
        for (auto _ : state) {
            loads.push_back(vt::bench::loadNow());
            for (size_t i = 0; i < connects.size(); ++i) connects[(round + i) % connects.size()]();
            ++round;
            if (!failed.empty()) return state.SkipWithError(failed.c_str());
            state.SetIterationTime((programMs.back() + sameMs.back() + plainMs.back()) / 1000);
        }
        const double ratio = median(programMs) / median(sameMs);
        const double plain = median(programMs) / median(plainMs);
        state.counters["program_ms"] = median(programMs);
        state.counters["bare_same_ms"] = median(sameMs);
        state.counters["bare_settings_ms"] = median(plainMs);
        state.counters["program_over_same"] = ratio;
        state.counters["program_over_settings"] = plain;
        state.counters["load"] = median(loads);
        char plainText[64];
        std::snprintf(plainText, sizeof plainText, "%.2f", plain);
        state.SetLabel("connect " + vt::bench::againstBound(ratio, kConnectBound) +
                       " against the same statements; " + plainText +
                       " against the settings alone (not judged)");
    });
}
// 101 rounds: each connect first in 34 of them or 33.
BENCHMARK(BM_ConnectPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);

}  // namespace
