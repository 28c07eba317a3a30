// The benchmark database shared by the scan and data-window benchmarks: 1,000,000 rows of ten mixed
// columns in table "scan" of a SQLite file made once per run and removed at exit.
#pragma once

#include <string>

namespace vt::bench {

constexpr int kScanRows = 1'000'000;
constexpr const char* kScanSelect =
    "select id, code, name, amount, born, qty, rate, flag, note, due from scan";
// The first rows of the table, up to the id bound as the only parameter.
constexpr const char* kScanSelectUpTo =
    "select id, code, name, amount, born, qty, rate, flag, note, due from scan where id <= ?1";

// The path of the file, made on first use.
const std::string& scanFile();

}  // namespace vt::bench
