// A workstation's connect to a schema that holds the current server functions, against a bare libpq
// connect that sends the same session settings: what the program adds to a start, a reconnect and a
// list's own connection. Both connect to the same schema in every round, the order turned each round, in
// one run; the ratio of their medians is told beside its bound.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_timing.h"
#include "sql/transaction.h"

namespace {

using vt::bench::median;

void BM_ConnectPg(benchmark::State& state) {
    vt::Transaction first;
    onPostgresSchema(state, first, "vantorel_connect_", [&] {
        const std::string url = first.Database;
        std::vector<double> programMs, bareMs, loads;
        bool programFirst = true;
        for (auto _ : state) {
            loads.push_back(vt::bench::loadNow());
            std::string failed;
            auto program = [&] {
                programMs.push_back(vt::bench::msOf([&] {
                    vt::Transaction t;
                    t.Database = url;
                    if (t.connect() != 0)
                        failed = t.SQLErrText;
                    else
                        t.disconnect();
                }));
            };
            auto bare = [&] {
                bareMs.push_back(vt::bench::msOf([&] {
                    const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name",
                                          nullptr};
                    const char* values[] = {url.c_str(), "5", "UTF8", "vantorel", nullptr};
                    PGconn* conn = PQconnectdbParams(keys, values, 1);
                    if (PQstatus(conn) != CONNECTION_OK)
                        failed = "the bare connect failed";
                    else
                        PQclear(PQexec(conn,
                                       "SET DateStyle = 'ISO, YMD'; SET client_min_messages = warning; SET "
                                       "lock_timeout = 10000"));
                    PQfinish(conn);
                }));
            };
            vt::bench::inTurns(programFirst, program, bare);
            if (!failed.empty()) return state.SkipWithError(failed.c_str());
            state.SetIterationTime((programMs.back() + bareMs.back()) / 1000);
        }
        const double ratio = median(programMs) / median(bareMs);
        state.counters["program_ms"] = median(programMs);
        state.counters["bare_libpq_ms"] = median(bareMs);
        state.counters["program_over_bare"] = ratio;
        state.counters["load"] = median(loads);
        state.SetLabel("connect " + vt::bench::againstBound(ratio, 1.2));
    });
}
BENCHMARK(BM_ConnectPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

}  // namespace
