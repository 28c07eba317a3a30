// next_key: the key a new row takes where a table numbers its rows itself, one above the highest stored.
#pragma once

#include <optional>

#include "sql/transaction.h"

// The next key of `column` in `table`: one above the highest stored, 1 while none above 0 is stored;
// empty when the read failed (the outcome fields of `tx` tell). Read inside the caller's unit of work,
// under the lock of the table's series where two desks may write at once. `table` and `column` are the
// program's own names, never user input.
std::optional<long> next_key(vt::Transaction& tx, const char* table, const char* column);

// The next key above `highest`, the highest key stored (null when none is): what next_key answers.
long next_key_above(const vt::Value& highest);
