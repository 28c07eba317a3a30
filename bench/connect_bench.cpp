// A workstation's connect to a schema that holds the current server functions, against a bare libpq
// connect that sends the same session settings: what the program adds to a start, a reconnect and a
// list's own connection. Both connect to the same schema, alternately, in one run.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "sql/transaction.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ConnectPg(benchmark::State& state) {
    vt::Transaction first;
    onPostgresSchema(state, first, "vantorel_connect_", [&] {
        const std::string url = first.Database;
        std::vector<double> programMs, bareMs;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            vt::Transaction t;
            t.Database = url;
            if (t.connect() != 0) return state.SkipWithError(t.SQLErrText.c_str());
            t.disconnect();
            programMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());

            start = std::chrono::steady_clock::now();
            const char* keys[] = {"dbname", "connect_timeout", "client_encoding", "application_name",
                                  nullptr};
            const char* values[] = {url.c_str(), "5", "UTF8", "vantorel", nullptr};
            PGconn* conn = PQconnectdbParams(keys, values, 1);
            if (PQstatus(conn) != CONNECTION_OK) {
                PQfinish(conn);
                return state.SkipWithError("the bare connect failed");
            }
            PQclear(
                PQexec(conn,
                       "SET DateStyle = 'ISO, YMD'; SET client_min_messages = warning; SET lock_timeout = "
                       "10000"));
            PQfinish(conn);
            bareMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            state.SetIterationTime((programMs.back() + bareMs.back()) / 1000);
        }
        state.counters["program_ms"] = median(programMs);
        state.counters["bare_libpq_ms"] = median(bareMs);
        state.counters["program_over_bare"] = median(programMs) / median(bareMs);
    });
}
BENCHMARK(BM_ConnectPg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

}  // namespace
