// The first start of a new build on an office of the build before (`vantorel_office firststart`): the
// indexes the newer build adds are taken off the office (by default those of the amounts and days the
// last rounds added), a workstation connects and brings the schema up to date as the program's start
// does (installSchemaShown, its progress window open), and then the same indexes are laid again by the
// engine alone (their CREATE INDEX as the database keeps them, in one transaction, with the statistics
// the installer gathers of their tables) on a plain connection, and laid by the engine without any
// statistics; `runs` times, in turn. Printed: the medians of the start, of the engine alone and of the
// laying alone, the start's ratio to the engine alone (bound 1.1), the statistics' part of the start (the
// start less the laying alone), the longest time the window's thread took no events while the start ran
// (a timer every 10 ms; bound 0.25 s) and the longest time the window's bar stood still (bound: the
// longest single index laid alone, which no bar can split), each marked when it misses, with the load
// beside them. The office is left with its indexes.
#include "first_start.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "bench_timing.h"
#include "host.h"
#include "schema/schema.h"
#include "sql/backend.h"
#include "w_message.h"
#include "window/window_object.h"

namespace vt::bench {
namespace {

struct Laid {
    std::string name, table, create;
};

// The CREATE INDEX statements the database keeps for `names` (and on SQLite for their indexes of the
// texts that are no day, named with "_odd"), of those it has.
std::vector<Laid> definitions(Transaction& tx, const std::vector<std::string>& names, bool postgres) {
    std::vector<Laid> out;
    for (const std::string& n : names) {
        for (const std::string& name :
             postgres ? std::vector<std::string>{n} : std::vector<std::string>{n, n + "_odd"}) {
            std::string table, create;
            const std::string sql =
                postgres
                    ? "select tablename, indexdef from pg_indexes where schemaname = current_schema() and "
                      "indexname = '" +
                          name + "'"
                    : "select tbl_name, sql from sqlite_master where type = 'index' and name = '" + name +
                          "'";
            if (tx.selectInto(sql, {}, {&table, &create}) == 0 && !create.empty())
                out.push_back({name, table, create});
        }
    }
    tx.rollback();
    return out;
}

std::string dropAll(Transaction& tx, const std::vector<Laid>& laid, bool postgres) {
    for (const Laid& l : laid) {
        if (tx.execute("drop index " + l.name) != 0) return "drop " + l.name + ": " + tx.SQLErrText;
        if (!postgres) tx.execute("delete from sqlite_stat1 where idx = '" + l.name + "'");
    }
    return tx.commit() == 0 ? std::string() : "commit: " + tx.SQLErrText;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The same indexes laid by the engine alone, in one transaction; with `analyse`, the statistics of their
// tables too on SQLite, read whole. Seconds, or a negative number with `problem`; the longest index's
// seconds in `longest` when given.
double engineAlone(const std::string& database, const std::vector<Laid>& laid, bool postgres, bool analyse,
                   std::string& problem, double* longest = nullptr) {
    std::string script = postgres ? "BEGIN;" : "BEGIN IMMEDIATE;";
    std::set<std::string> tables;
    for (const Laid& l : laid) {
        script += l.create + ";";
        tables.insert(l.table);
    }
    if (!postgres && analyse)
        for (const std::string& t : tables) script += "ANALYZE \"" + t + "\";";
    script += "COMMIT;";
    if (longest && !postgres) {
        // Each index apart, to know the longest.
        *longest = 0;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const Laid& l : laid) {
                const auto at = std::chrono::steady_clock::now();
                sqlite3_exec(db, l.create.c_str(), nullptr, nullptr, nullptr);
                *longest = std::max(*longest, seconds(std::chrono::steady_clock::now() - at));
            }
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
    }
    const auto start = std::chrono::steady_clock::now();
    if (postgres) {
        PGconn* conn = PQconnectdb(database.c_str());
        PGresult* r = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, script.c_str()) : nullptr;
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) problem = PQerrorMessage(conn);
        PQclear(r);
        PQfinish(conn);
    } else {
        sqlite3* db = nullptr;
        char* message = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, ("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;" + script).c_str(),
                         nullptr, nullptr, &message) != SQLITE_OK)
            problem = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close_v2(db);
    }
    return problem.empty() ? seconds(std::chrono::steady_clock::now() - start) : -1;
}

}  // namespace

std::vector<std::string> lastRoundsIndexes() {
    return {"ix_baoxianmingxi_toubaoriqi",    "ix_car_feiyong_detail_应收欠款",
            "ix_car_feiyong_detail_收费标准", "ix_car_feiyong_detail_本次实收",
            "ix_car_feiyong_detail_本次应收", "ix_car_feiyong_detail_欠款余额",
            "ix_fapiaomingxi_yingfu",         "ix_guanlifei_jiankuanjine",
            "ix_guanlifei_year_month",        "ix_shoukuan_jine",
            "ix_应付款表_减少付款",           "ix_应付款表_增加付款",
            "ix_应付款表_应付余额",           "ix_应付款表_期初余额",
            "ix_应收款表_减少欠款",           "ix_应收款表_增加欠款",
            "ix_应收款表_应收余额",           "ix_应收款表_期初余额"};
}

int measureFirstStart(Transaction& tx, const std::vector<std::string>& names, int runs) {
    const bool postgres = tx.backend() && tx.backend()->dialect() == sql::Dialect::PostgreSQL;
    const std::vector<Laid> laid = definitions(tx, names, postgres);
    if (laid.empty()) {
        std::fprintf(stderr, "none of the indexes is on the office\n");
        return 1;
    }
    registerHostClasses();
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::vector<double> starts, alones, layings;
    double longest = 0, stood = 0, longestIndex = 0;
    for (int r = 0; r < runs; ++r) {
        if (std::string p = dropAll(tx, laid, postgres); !p.empty()) {
            std::fprintf(stderr, "%s\n", p.c_str());
            return 1;
        }
        // The start: a workstation connects and brings the schema up to date under its progress window,
        // while a timer of the window's thread notes how long it went without events.
        Transaction start;
        start.Database = tx.Database;
        start.AutoCommit = false;
        QElapsedTimer since, still;
        int bar = -1;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since.elapsed() / 1000.0);
            since.restart();
            // The bar the clerk watches.
            if (auto* m = openInstance<w_message>("w_message"); m && m->hpb_1->visible()) {
                if (m->hpb_1->position() != bar || !still.isValid()) {
                    bar = m->hpb_1->position();
                    still.start();
                }
                stood = std::max(stood, still.elapsed() / 1000.0);
            }
        });
        long rc = 0;
        openMessageWindow("正在连接数据库,请稍候...");
        starts.push_back(msOf([&] {
                             if (start.connect() != 0) {
                                 rc = -1;
                                 return;
                             }
                             since.start();
                             tick.start(10);
                             rc = installSchemaShown(start);
                             tick.stop();
                             longest = std::max(longest, since.elapsed() / 1000.0);
                         }) /
                         1000);
        closeMessageWindow();
        if (rc != 0) {
            std::fprintf(stderr, "start: %s\n", start.SQLErrText.c_str());
            return 1;
        }
        start.disconnect();
        if (std::string p = dropAll(tx, laid, postgres); !p.empty()) {
            std::fprintf(stderr, "%s\n", p.c_str());
            return 1;
        }
        std::string problem;
        alones.push_back(engineAlone(tx.Database, laid, postgres, true, problem));
        if (std::string p = dropAll(tx, laid, postgres); problem.empty() && !p.empty()) problem = p;
        double longestNow = 0;
        if (problem.empty())
            layings.push_back(
                engineAlone(tx.Database, laid, postgres, false, problem, r == 0 ? &longestNow : nullptr));
        longestIndex = std::max(longestIndex, longestNow);
        if (!problem.empty() || alones.back() < 0 || layings.back() < 0) {
            std::fprintf(stderr, "the engine alone: %s\n", problem.c_str());
            return 1;
        }
    }
    double after[3] = {0, 0, 0};
    getloadavg(after, 3);
    const double startSeconds = median(starts), alone = median(alones), ratio = startSeconds / alone;
    const double laying = median(layings);
    // The bar may stand for one index (nothing tells how far the engine is inside one), and a little more
    // on a loaded machine: the longest index measured alone, and half as much again.
    const double standBound = postgres ? 0 : 1.5 * longestIndex;
    std::printf(
        "| back-end | indexes | first start s | engine alone s | ratio | bound | laying alone s | statistics "
        "s "
        "(the start less the laying) | longest without events s | bound | bar stood still s | bound | runs | "
        "load |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    std::printf(
        "| %s | %zu | %.2f | %.2f | %.2f%s | 1.1 | %.2f | %.2f | %.3f%s | 0.25 | %.2f%s | %.2f | %d | "
        "%.0f-%.0f |\n",
        postgres ? "PostgreSQL" : "SQLite", laid.size(), startSeconds, alone, ratio,
        ratio > 1.1 ? " **MISSED**" : "", laying, startSeconds - laying, longest,
        longest > 0.25 ? " **MISSED**" : "", stood, standBound > 0 && stood > standBound ? " **MISSED**" : "",
        standBound, runs, std::min(load[0], after[0]), std::max(load[0], after[0]));
    return ratio > 1.1 || longest > 0.25 || (standBound > 0 && stood > standBound) ? 3 : 0;
}

}  // namespace vt::bench
