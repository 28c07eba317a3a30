// The benchmark database shared by the scan and data-window benchmarks: 1,000,000 rows of ten mixed
// columns in table "scan" of a SQLite file made once per run and removed at exit.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace vt::bench {

constexpr int kScanRows = 1'000'000;
constexpr const char* kScanSelect =
    "select id, code, name, amount, born, qty, rate, flag, note, due from scan";
// The first rows of the table, up to the id bound as the only parameter.
constexpr const char* kScanSelectUpTo =
    "select id, code, name, amount, born, qty, rate, flag, note, due from scan where id <= ?1";

// The path of the file, made on first use.
const std::string& scanFile();

// The raw loop: steps `st` (kScanSelectUpTo, its bound bound) to its end with the sqlite3 C API alone,
// reading each row's cells into the typed variables a row needs, and resets it. Answers the rows read.
int64_t rawScan(sqlite3_stmt* st);

}  // namespace vt::bench
