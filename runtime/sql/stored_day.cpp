#include "sql/stored_day.h"

namespace vt::sql {

namespace {

// 'odd' for a text out of the program's form (another form, an impossible day or time of day, a number),
// null for a day or a moment in it and for a null. The day is checked by the calendar (date() with a
// modifier carries 30 February into March), the time of day by its fields. Only a text of digits in the
// program's form reaches date(), so that no text ('now') makes the index depend on the clock. A text, not
// a number: the dialect layer writes a number compared as CAST(1 AS NUMERIC), which no index names.
std::string oddDayValue(std::string_view column) {
    const std::string c(column);
    return "CASE WHEN " + c +
           " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' OR " + c +
           " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' THEN CASE WHEN substr(" + c +
           ", 1, 4) = '0000' OR date(substr(" + c + ", 1, 10), '+0 days') IS NOT substr(" + c +
           ", 1, 10) OR substr(" + c + ", 12, 2) >= '24' OR substr(" + c + ", 15, 2) >= '60' OR substr(" + c +
           ", 18, 2) >= '60' THEN 'odd' END WHEN " + c + " IS NOT NULL THEN 'odd' END";
}

}  // namespace

std::string sqliteOddDay(std::string_view column) {
    return "(" + oddDayValue(column) + ") = 'odd'";
}

std::string sqliteOddDayIndex(std::string_view name, std::string_view table, std::string_view column) {
    return "CREATE INDEX " + std::string(name) + " ON " + std::string(table) + " ((" + oddDayValue(column) +
           ")) WHERE " + sqliteOddDay(column);
}

}  // namespace vt::sql
