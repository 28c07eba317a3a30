// The SQL that makes a PostgreSQL database speak the server's dialect: the citext extension, getdate()
// and today() on the server clock, "+" between texts (concatenation) and between text and number
// (addition after converting the text), comparisons of text with numbers, and the conversion and date
// functions the dialect layer calls (vt_int, vt_dateadd, vt_datediff, vt_datepart).
//
// The functions live in the session's schema (the first of its search path) and are installed there once
// for each version of them: the function vt_support_version() answers the version a schema holds. A
// connect to a schema that holds the current version only reads (postgresqlSupportCheckSql, one row) and
// writes nothing into the catalogue; a new schema, or one an older program laid, gets them at its first
// connect under the schema's own lock (the lock the schema installer takes), so no workstation of another
// schema, and none of this schema once it is current, ever waits for it.
//
// The server clock: getdate() reads the setting vantorel.server_clock ("yyyy-mm-dd hh:mm:ss"; unset or
// empty follows the real clock), so a test pins it with
//     SELECT set_config('vantorel.server_clock', '2024-03-05 10:20:30', false)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {
class Backend;
struct DbError;
}  // namespace vt

namespace vt::sql {

// The version of the functions this program installs (16 hexadecimal digits of a hash of their text).
std::string_view postgresqlSupportVersion();

// The one read of a connect: one row, one integer, 3 when the session's schema holds the mark of this
// version of the functions (a function vt_support_<version>(), laid after citext and the functions),
// else 0. A lookup of one name in the server's catalogue cache, no query planned over the catalogue.
std::string_view postgresqlSupportCheckSql();

// The installing script (idempotent: CREATE OR REPLACE, operators created once), taking the schema's
// lock first, and with `withCitext` the database's lock and citext before it; the version mark is its last
// statement, so a schema whose install failed half-way is never taken for current.
std::string postgresqlSupportSql(bool withCitext);

// Brings the session's schema to this version of the functions, outside any transaction of the caller's:
// the check alone when the schema is current; otherwise, in a transaction of its own under the locks,
// the check again and the script when still needed. `found`: the check's answer where the caller has
// read it already (with the session's settings, in the same round trip). False with `err` filled when it
// could not.
bool preparePostgresqlSchema(Backend& be, DbError& err, std::optional<int64_t> found = std::nullopt);

}  // namespace vt::sql
