// stored_day: how SQLite finds the texts of a day column that are no day in the form the program writes.
// The program writes a day as "yyyy-mm-dd" and a moment as "yyyy-mm-dd hh:mm:ss"; another program may have
// written a day in a form of its own ("2024/2/29", " 2024-02-29"), or a text that begins as a day but is
// none ("2026-02-30 10:00:00", "2026-02-28 25:00:00"), which the list reads as another day or as the
// calendar's first (1900-01-01), wherever the text sorts. A query of days compares the texts in the
// program's form by their bounds and lets every other text of the column through for the list's filter to
// decide. An index of those other texts stands beside every index whose first column is a day (the schema
// installer lays it), so that finding them reads only them, and a query of days joined by OR to them still
// reads through indexes; without it such a query reads every row.
#pragma once

#include <string>
#include <string_view>

namespace vt::sql {

// The term, true of a text of `column` that is not a day (or a day and a time of day) in the program's
// form; false of a null. Written whole, without host variables, so that SQLite finds the index below for
// it wherever a query names it: the query must name it exactly so.
std::string sqliteOddDay(std::string_view column);

// The statement that lays that index, named `name`, on `column` of `table`: the column's odd texts alone.
std::string sqliteOddDayIndex(std::string_view name, std::string_view table, std::string_view column);

}  // namespace vt::sql
