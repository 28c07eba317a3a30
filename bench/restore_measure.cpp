// A restore of the SQLite office (`vantorel_office restore`) as the restore window runs it, after 是: a
// backup of the office is made first, then restored over it `runs` times (the upgrade of the copy
// included), each beside what the restore cannot do without: a copy of the backup through SQLite and the
// engine's integrity check of it, timed alone on the same file. Printed: the medians, their ratio against
// its bound (1.2) marked when it misses, and the load.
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

// A copy of `source` through SQLite, written to the disk as the restore's copy into the database must be,
// and the integrity check of the copy: what a restore must do at least.
double copyAndCheck(const std::string& source, const std::string& scratch, std::string& problem) {
    sql::removeSqliteFiles(scratch);
    return msOf([&] {
        problem = sql::copySqliteDatabase(source, scratch);
        if (!problem.empty()) return;
        sqlite3* db = nullptr;
        char* message = nullptr;
        if (sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, &message) != SQLITE_OK)
            problem = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close_v2(db);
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
    std::vector<double> restores, limits;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    for (int r = 0; r < runs; ++r) {
        MaintenanceResult done;
        restores.push_back(msOf([&] {
            done = restoreDatabase(
                tx, backup, {}, [] {}, upgrade);
        }));
        if (!done) {
            std::fprintf(stderr, "restore: %s\n", done.text.c_str());
            return 1;
        }
        std::string problem;
        limits.push_back(copyAndCheck(backup, scratch, problem));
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
    std::printf(
        "| database | restore after 是 ms | copy and check ms | ratio | bound | load |\n"
        "|---|---:|---:|---:|---:|---|\n");
    std::printf("| %.1f MB | %.0f | %.0f | %.2f%s | 1.2 | %.0f-%.0f |\n", megabytes, median(restores),
                median(limits), ratio, ratio > 1.2 ? " **MISSED**" : "", std::min(load[0], after[0]),
                std::max(load[0], after[0]));
    return ratio > 1.2 ? 3 : 0;
}

}  // namespace vt::bench
