// The SQL that makes a PostgreSQL database speak the server's dialect: the citext extension, getdate()
// and today() on the server clock, "+" between texts (concatenation) and between text and number
// (addition after converting the text), comparisons of text with numbers, and the conversion and date
// functions the dialect layer calls (vt_int, vt_dateadd, vt_datediff, vt_datepart).
//
// The server clock: getdate() reads the setting vantorel.server_clock ("yyyy-mm-dd hh:mm:ss"; unset or
// empty follows the real clock), so a test pins it with
//     SELECT set_config('vantorel.server_clock', '2024-03-05 10:20:30', false)
#pragma once

#include <string_view>

namespace vt::sql {

// The whole script: idempotent (CREATE OR REPLACE, operators created once), safe to run by several
// workstations at once (it takes an advisory lock), meant to run with one PQexec at every connect.
std::string_view postgresqlSupportSql();

}  // namespace vt::sql
