#include "sql/stored_day.h"

namespace vt::sql {

namespace {

// 'odd' for a text out of the program's form (another form, an impossible day or time of day, a number),
// null for a day or a moment in it and for a null. The time of day is checked by its fields, the day by
// its fields where every month has it (the 1st to the 28th) and else by the calendar (date() with a
// modifier carries 30 February into March), which costs more and so comes last. Only a text of digits in
// the program's form reaches date(), so that no text ('now') makes the index depend on the clock. A text,
// not a number: the dialect layer writes a number compared as CAST(1 AS NUMERIC), which no index names.
std::string oddDayValue(std::string_view column) {
    const std::string c(column);
    const auto part = [&c](int from, int length) {
        return "substr(" + c + ", " + std::to_string(from) + ", " + std::to_string(length) + ")";
    };
    return "CASE WHEN " + c +
           " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]' OR " + c +
           " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' THEN CASE WHEN " + part(1, 4) +
           " = '0000' OR " + part(12, 2) + " >= '24' OR " + part(15, 2) + " >= '60' OR " + part(18, 2) +
           " >= '60' THEN 'odd' WHEN " + part(6, 2) + " >= '01' AND " + part(6, 2) + " <= '12' AND " +
           part(9, 2) + " >= '01' AND " + part(9, 2) + " <= '28' THEN NULL WHEN date(" + part(1, 10) +
           ", '+0 days') IS NOT " + part(1, 10) + " THEN 'odd' END WHEN " + c + " IS NOT NULL THEN 'odd' END";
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
