// The SQL functions SQLite needs to run the server's dialect: getdate() and today() on the server clock,
// the server's "+" (vt_add) and "-" and "*" (vt_sub, vt_mul), exact on money like sum() and avg(), which
// replace SQLite's own; the server's conversions that fail on bad text (vt_int, vt_decimal, vt_datetime),
// its date arithmetic (vt_dateadd, vt_datediff, vt_datepart) and right() (vt_right). The dialect layer
// writes statements that call them, so every SQLite connection registers them before its first statement.
#pragma once

#include <functional>

#include "value/value.h"

struct sqlite3;

namespace vt::sql {

// Registers the functions on `db`. `clock` answers getdate(): the server clock, which tests pin; it is
// read once per call, fractions of a second dropped. Returns false if SQLite refused a registration.
bool registerSqliteFunctions(sqlite3* db, std::function<vt::DateTime()> clock);

}  // namespace vt::sql
