// next_key: the key a new row takes where a table numbers its rows itself, one above the highest stored.
#pragma once

#include <optional>
#include <string>

#include "money_result.h"
#include "sql/transaction.h"

// The next key of `column` in `table` (the payload): one above the highest stored, 1 while none above 0
// is stored; failed, with the database's text, when the read failed. `among`, when given, is the
// condition of the rows that share the numbering (where others of the table number apart): the key is one
// above the highest among them. Read inside the caller's unit of work, under the lock of the table's
// series where two desks may write at once. `table`, `column` and `among` are the program's own text,
// never user input.
money_answer<long> next_key(vt::Transaction& tx, const char* table, const char* column,
                            const char* among = nullptr);

// The next key as the number text a numbered save writes under (saveWithDocumentNumber's `next`); empty
// when the read failed.
std::optional<std::string> next_key_number(vt::Transaction& tx, const char* table, const char* column,
                                           const char* among = nullptr);

// The key a form shows before its save takes the final one: the next key, 1 when the read failed.
long next_key_provisional(vt::Transaction& tx, const char* table, const char* column);

// The highest key stored, as the scalar subquery next_key reads: for a save that reads it together with
// what else it needs under its locks, in one statement, and takes the next key with next_key_above.
std::string next_key_highest(const char* table, const char* column, const char* among = nullptr);

// The next key above `highest`, the highest key stored (null when none is): what next_key answers.
long next_key_above(const vt::Value& highest);
