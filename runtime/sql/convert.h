// Conversions between the cells the databases hand back and the script's typed values: declared column
// types, cells into variables and Values (the hot path of every FETCH and list), and the text forms of
// dates and times that the back-ends exchange. Shared by the drivers and by the data-window model, which
// stores retrieved cells itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sql/transaction.h"
#include "value/value.h"

namespace vt::sql {

// The column type that a declared type names ("CHAR(20)", "DECIMAL(12,2)", "DATETIME", "INTEGER", ...).
ColumnInfo columnInfoFromDeclared(std::string_view name, std::string_view declared);

// Moves one cell into a typed variable with the script's conversions. A Null cell makes a Value null and
// sets plain C++ variables to their initial value. `declared` is the column's type (for Value of type Any).
void assignCell(const Cell& cell, Type declared, const Into& into);
// The cell as a Value of type `t` (null for a Null cell).
void cellToValue(const Cell& cell, Type t, Value& out);

// Fast readers of the text forms the back-ends store: "yyyy-mm-dd[ hh:mm:ss[.ffffff]]" and "hh:mm:ss".
bool parseDateTimeText(std::string_view s, DateTime& out);
bool parseTimeText(std::string_view s, Time& out);
// The same datetime text read straight into the numbers a list stores: days since 1970-01-01 and
// microseconds since midnight. True exactly when parseDateTimeText is, with the same date and time.
bool parseDateTimeNumbers(std::string_view s, int64_t& day, int64_t& micros);
// "yyyy-mm-dd hh:mm:ss" (to the second), as both back-ends receive dates and datetimes.
std::string dateTimeText(const DateTime& dt);
// A REAL read as a decimal keeps 15 significant digits, so 0.1 + 0.2 reads 0.3.
Decimal decimalFromReal(double d);
// The mantissa at `scale` places of decimalFromReal(v), when that decimal has at most `scale` places and
// the mantissa fits in 64 bits; false otherwise (decimalFromReal then tells the value).
bool scaledFromReal(double v, int scale, int64_t& mantissa);

}  // namespace vt::sql
