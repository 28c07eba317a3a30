// The databases the SQL benchmarks run on: a fresh SQLite file, and a schema of this run on the PostgreSQL
// server of VANTOREL_PG_URL (the benchmark is skipped without a server). Each connects `tx`, runs `run` and
// leaves nothing behind.
#pragma once

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "sql/transaction.h"

inline void onSqliteFile(benchmark::State& state, vt::Transaction& tx, const std::function<void()>& run) {
    char path[] = "/tmp/vantorel_benchXXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    std::remove(path);
    tx.Database = path;
    if (tx.connect() != 0) {
        state.SkipWithError(tx.SQLErrText.c_str());
        return;
    }
    run();
    tx.disconnect();
    std::remove(path);
}

inline void onPostgresSchema(benchmark::State& state, vt::Transaction& tx, const std::string& prefix,
                             const std::function<void()>& run) {
    const char* env = std::getenv("VANTOREL_PG_URL");
    const std::string base = env && *env ? env : "postgresql://vantorel@127.0.0.1:55432/vantorel";
    const std::string schema = prefix + std::to_string(getpid());
    PGconn* conn = PQconnectdb(base.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError("no PostgreSQL server");
        PQfinish(conn);
        return;
    }
    PQclear(PQexec(conn, ("create schema " + schema).c_str()));
    tx.Database = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
                  schema + "%2Cpublic";
    if (tx.connect() != 0) {
        state.SkipWithError(tx.SQLErrText.c_str());
    } else {
        run();
    }
    tx.disconnect();
    PQclear(PQexec(conn, ("set client_min_messages = warning; drop schema " + schema + " cascade").c_str()));
    PQfinish(conn);
}

// Leaves the tables `tables` (a comma-separated list) of the PostgreSQL schema of `tx` as the server keeps
// a working database: statistics gathered and the visibility map set, autovacuum's work, which would
// otherwise start in the middle of a measurement. An error text when it could not.
inline std::string settlePostgresTables(const vt::Transaction& tx, const std::string& tables) {
    PGconn* conn = PQconnectdb(tx.Database.c_str());
    PGresult* r = PQexec(conn, ("vacuum analyze " + tables).c_str());
    const std::string problem = PQresultStatus(r) == PGRES_COMMAND_OK ? "" : PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
    return problem;
}
