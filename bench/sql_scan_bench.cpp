// Reading rows, the hot path of every list: 1,000,000 rows of ten mixed columns from a SQLite file, once
// through the transaction object's cursor (BM_CursorScan) and once stepped by hand with the sqlite3 C API
// into the same kinds of variables (BM_RawSqliteScan, the first rows up to its argument). The cursor should
// stay within twice the raw loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scan_file.h"
#include "sql/database_files.h"
#include "sql/transaction.h"

namespace {

constexpr int kRows = vt::bench::kScanRows;
constexpr const char* kSelect = vt::bench::kScanSelect;

// The database file, filled once per run and removed at exit.
struct ScanFile {
    std::string path;
    // Builds the whole table at construction, so whoever first needs the file pays for the fill.
    ScanFile() {
        path = "/tmp/vantorel-bench-" + std::to_string(getpid()) + ".db";
        // A file left under the same process id would already hold the table, and creating it
        // again would fail.
        std::remove(path.c_str());
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // Without a rollback journal or disk syncs the fill runs faster; the file is scratch data
        // that nobody has to recover.
        sqlite3_exec(db,
                     "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                     "create table scan (id integer primary key, code char(10) not null, name varchar(40),"
                     " amount decimal(12,2), born datetime, qty integer, rate double, flag bit,"
                     " note varchar(60), due date)",
                     nullptr, nullptr, nullptr);
        // One transaction spans all the inserts; otherwise each would commit on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "insert into scan values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1, &st,
                           nullptr);
        char buf[64];
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_bind_int(st, 1, i);
            std::snprintf(buf, sizeof buf, "C%07d", i);
            // SQLite must take its own copy here, because buf is overwritten for later columns
            // before the row is stepped.
            sqlite3_bind_text(st, 2, buf, -1, SQLITE_TRANSIENT);
            std::snprintf(buf, sizeof buf, "customer name %d", i % 5000);
            sqlite3_bind_text(st, 3, buf, -1, SQLITE_TRANSIENT);
            // Both storage forms occur in the amount column: row 8 stores the integer 8, row 29
            // the real 0.29. A reader therefore has to look at the type of each cell.
            if (i % 4 == 0)
                sqlite3_bind_int(st, 4, i % 1000);  // whole amounts are stored as integers
            else
                sqlite3_bind_double(st, 4, (i % 100000) / 100.0);
            // Days stop at 28, so each date exists in its month. Row 100 gives 2024-05-17
            // 04:40:40.
            std::snprintf(buf, sizeof buf, "2024-%02d-%02d %02d:%02d:%02d", i % 12 + 1, i % 28 + 1, i % 24,
                          i % 60, (i * 7) % 60);
            sqlite3_bind_text(st, 5, buf, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 6, i % 37);
            sqlite3_bind_double(st, 7, i * 0.001);
            sqlite3_bind_int(st, 8, i & 1);
            // Every tenth note is null. It is bound explicitly because a reset keeps the earlier
            // bindings.
            if (i % 10 == 0)
                sqlite3_bind_null(st, 9);
            else
                sqlite3_bind_text(st, 9, "a remark of moderate length", -1, SQLITE_STATIC);
            // The date carries a midnight time, so it has the same fixed width as born and
            // readDateTime can parse both.
            std::snprintf(buf, sizeof buf, "2025-%02d-%02d 00:00:00", i % 12 + 1, i % 28 + 1);
            sqlite3_bind_text(st, 10, buf, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~ScanFile() { vt::sql::removeSqliteFiles(path); }
};

}  // namespace

const std::string& vt::bench::scanFile() {
    // Constructed on the first call only and destroyed at normal exit, so the returned reference
    // holds for the whole run.
    static ScanFile file;
    return file.path;
}

namespace {
using vt::bench::scanFile;

// The variables one row is read into.
struct Row {
    int64_t id = 0;
    std::string code, name, note;
    vt::Decimal amount;
    vt::DateTime born;
    int32_t qty = 0;
    double rate = 0;
    bool flag = false;
    vt::Date due;
};

// Expects n ASCII digits and checks nothing; "07" gives 7.
int digits(const unsigned char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

// Reads by fixed positions, skipping the separators, so the text needs the full 19 characters of
// "2024-05-17 04:40:40". A date or time that make rejects becomes the default value.
vt::DateTime readDateTime(const unsigned char* p) {
    auto d = vt::Date::make(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    auto t = vt::Time::make(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
    return vt::DateTime(d.value_or(vt::Date()), t.value_or(vt::Time()));
}

}  // namespace

int64_t vt::bench::rawScan(sqlite3_stmt* st) {
    // One Row serves the whole scan, which lets its strings reuse their storage.
    Row r;
    int64_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        r.id = sqlite3_column_int64(st, 0);
        // The text is copied because SQLite's pointer holds only until the next step or reset.
        r.code.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                      static_cast<size_t>(sqlite3_column_bytes(st, 1)));
        r.name.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                      static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        // Reals are rounded to whole hundredths: 0.29 * 100 falls just below 29 in floating point,
        // and truncating would give 28.
        if (sqlite3_column_type(st, 3) == SQLITE_INTEGER)
            r.amount = vt::Decimal(static_cast<long long>(sqlite3_column_int64(st, 3)));
        else
            r.amount = vt::Decimal::fromParts(std::llround(sqlite3_column_double(st, 3) * 100), 2);
        r.born = readDateTime(sqlite3_column_text(st, 4));
        r.qty = sqlite3_column_int(st, 5);
        r.rate = sqlite3_column_double(st, 6);
        r.flag = sqlite3_column_int(st, 7) != 0;
        // The previous row's note would otherwise remain in the reused Row.
        if (sqlite3_column_type(st, 8) == SQLITE_NULL)
            r.note.clear();
        else
            r.note.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 8)),
                          static_cast<size_t>(sqlite3_column_bytes(st, 8)));
        r.due = readDateTime(sqlite3_column_text(st, 9)).date();
        ++rows;
    }
    // The reset keeps the bound id, so the next call reads the same rows again.
    sqlite3_reset(st);
    // Keeps the compiler from dropping the reads as unused.
    benchmark::DoNotOptimize(r);
    return rows;
}

namespace {

void BM_RawSqliteScan(benchmark::State& state) {
    // Fetched before the timed loop, so a fill made here is not measured.
    const std::string& path = scanFile();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, vt::bench::kScanSelectUpTo, -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, state.range(0));
    int64_t rows = 0;
    for (auto _ : state) rows += vt::bench::rawScan(st);
    // Counts rows over all iterations, which yields a rate in rows per second.
    state.SetItemsProcessed(rows);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_CursorScan(benchmark::State& state) {
    vt::Transaction t;
    t.Database = scanFile();
    if (t.connect() != 0) {
        state.SkipWithError(t.SQLErrText.c_str());
        return;
    }
    Row r;
    // The order must match the columns of kSelect, since targets are paired with them by position.
    const vt::Intos into{&r.id,  &r.code, &r.name, &r.amount, &r.born,
                         &r.qty, &r.rate, &r.flag, &r.note,   &r.due};
    int64_t rows = 0;
    for (auto _ : state) {
        // Declaring, opening and closing the cursor are part of each timed iteration.
        auto cursor = t.declareCursor(kSelect);
        cursor->open();
        while (cursor->fetch(into) == 0) ++rows;
        cursor->close();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(rows);
    t.rollback();
    t.disconnect();
}

// The cursor runs first: its connection turns the file to write-ahead logging, which the raw loop then
// reads as well, so both read the same file in the same mode.
BENCHMARK(BM_CursorScan)->Unit(benchmark::kMillisecond);
// Ids run from 1 without gaps, so the argument equals the rows read; the largest covers the full
// table, as the cursor does.
BENCHMARK(BM_RawSqliteScan)->Unit(benchmark::kMillisecond)->Arg(100'000)->Arg(300'000)->Arg(1'000'000);

}  // namespace

BENCHMARK_MAIN();
