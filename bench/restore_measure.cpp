// A restore of the SQLite office (`vantorel_office restore`) as the restore window runs it, after 是: a
// backup of the office is made first, then restored over it `runs` times (the upgrade of the copy
// included), each beside what the restore cannot do without: a copy of the backup through SQLite and the
// engine's integrity check of it, timed alone on the same file. Beside them the check alone three ways:
// the program's (PRAGMA integrity_check on the file mapped), the engine's as it comes (the same pragma,
// SQLite's default cache of 2 MB) and the engine's quick_check, which leaves out the index entries. While
// the restore runs, the bar the window shows is computed from its counts as the window computes it (in
// thousandths): the longest time it stood still is printed. Printed: the medians, the restore's ratio against
// its bound (1.2) and the bar's stand against its bound (2 s), each marked when it misses, and the load.
#include "restore_measure.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "schema/schema.h"
#include "sql/backend.h"
#include "sql/database_files.h"
#include "sql/maintenance.h"

namespace vt::bench {
namespace {

// The engine's `pragma` check of `file` as the sqlite3 shell runs it; empty `problem` when it answers ok.
double engineCheck(const std::string& file, const char* pragma, std::string& problem) {
    return msOf([&] {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW)
            problem = sqlite3_errmsg(db);
        else if (const unsigned char* t = sqlite3_column_text(st, 0);
                 !t || std::string(reinterpret_cast<const char*>(t)) != "ok")
            problem = t ? reinterpret_cast<const char*>(t) : "no answer";
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    });
}

// A copy of `source` through SQLite, written to the disk as the restore's copy into the database must be,
// and the program's integrity check of the copy: what a restore must do at least.
double copyAndCheck(const std::string& source, const std::string& scratch, std::string& problem) {
    sql::removeSqliteFiles(scratch);
    return msOf([&] {
        problem = sql::copySqliteDatabase(source, scratch).text;
        if (problem.empty()) problem = sql::sqliteIntegrity(scratch);
    });
}

}  // namespace

int measureRestore(Transaction& tx, int runs) {
    if (!tx.backend() || tx.backend()->dialect() != sql::Dialect::SQLite) {
        std::fprintf(stderr, "the restore is measured on a SQLite office\n");
        return 1;
    }
    const std::string backup = tx.Database + ".restore-bench.bak";
    const std::string scratch = tx.Database + ".restore-bench.copy";
    if (MaintenanceResult made = backupDatabase(tx, backup, {}, [] {}); !made) {
        std::fprintf(stderr, "backup: %s\n", made.text.c_str());
        return 1;
    }
    std::error_code ec;
    const double megabytes = static_cast<double>(std::filesystem::file_size(backup, ec)) / 1e6;
    const MaintenanceUpgrade upgrade = [](Transaction& t) {
        return installSchema(t) == 0 ? std::string() : t.SQLErrText;
    };
    std::vector<double> restores, limits, programChecks, engineChecks, quickChecks, stands;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    for (int r = 0; r < runs; ++r) {
        MaintenanceResult done;
        MaintenanceProgress progress;
        // The window's bar.
        double stand = 0;
        int shown = -1;
        auto since = std::chrono::steady_clock::now();
        // Where the longest stand was: each part's share when the bar stopped there.
        double stoodAt[3] = {0, 0, 0}, shares[3] = {0, 0, 0};
        const MaintenancePump pump = [&] {
            const double now3[3] = {progress.copied.share(), progress.checked.share(),
                                    progress.written.share()};
            const double whole = progress.share();
            const int permille = static_cast<int>(1000 * whole);
            const auto now = std::chrono::steady_clock::now();
            if (permille != shown) {
                shown = permille;
                since = now;
                std::copy(now3, now3 + 3, shares);
            }
            if (const double s = std::chrono::duration<double>(now - since).count(); s > stand) {
                stand = s;
                std::copy(shares, shares + 3, stoodAt);
            }
        };
        restores.push_back(msOf([&] { done = restoreDatabase(tx, backup, {}, pump, upgrade, &progress); }));
        stands.push_back(stand);
        std::fprintf(stderr,
                     "the bar stood %.2f s with the copy at %.3f, the check at %.3f, the write at %.3f\n",
                     stand, stoodAt[0], stoodAt[1], stoodAt[2]);
        if (!done) {
            std::fprintf(stderr, "restore: %s\n", done.text.c_str());
            return 1;
        }
        std::string problem;
        limits.push_back(copyAndCheck(backup, scratch, problem));
        if (problem.empty()) programChecks.push_back(msOf([&] { problem = sql::sqliteIntegrity(backup); }));
        if (problem.empty()) engineChecks.push_back(engineCheck(backup, "PRAGMA integrity_check", problem));
        if (problem.empty()) quickChecks.push_back(engineCheck(backup, "PRAGMA quick_check", problem));
        if (!problem.empty()) {
            std::fprintf(stderr, "copy and check: %s\n", problem.c_str());
            return 1;
        }
    }
    sql::removeSqliteFiles(scratch);
    sql::removeSqliteFiles(backup);
    double after[3] = {0, 0, 0};
    getloadavg(after, 3);
    const double ratio = median(restores) / median(limits);
    const double stood = median(stands);
    std::printf(
        "| database | restore after 是 ms | copy and check ms | ratio | bound | bar stood still s | bound | "
        "the program's integrity_check ms | the engine's integrity_check ms (2 MB cache) | "
        "quick_check ms | runs | load |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n");
    std::printf(
        "| %.1f MB | %.0f | %.0f | %.2f%s | 1.2 | %.2f%s | 2 | %.0f | %.0f | %.0f | %d | %.0f-%.0f |\n",
        megabytes, median(restores), median(limits), ratio, ratio > 1.2 ? " **MISSED**" : "", stood,
        stood > 2 ? " **MISSED**" : "", median(programChecks), median(engineChecks), median(quickChecks),
        runs, std::min(load[0], after[0]), std::max(load[0], after[0]));
    return ratio > 1.2 || stood > 2 ? 3 : 0;
}

}  // namespace vt::bench
