// Handling numbers of the expiry forms: the kind's prefix, the server's date as yymmdd, the operator id and
// a sequence, joined by "-" (GK-130121-01-0001). The sequence counts within its head, the number up to its
// last "-": per kind, day and operator.
#pragma once

#include <optional>
#include <string>

#include "sql/transaction.h"
#include "value/value.h"

// "GK-130121-01-": the head of the numbers a kind gives on a day for an operator (an empty operator id
// gives "GK-130121--").
std::string expiry_number_head(const std::string& prefix, const vt::Date& day, const std::string& userid);

// The next number under `head` in `table`: the highest sequence stored under it, read as a number (a tail
// that is not all digits is not a sequence of this head), plus one; at least four digits, more once 9999
// is passed. A failed read fails the unit of work and answers nothing.
std::optional<std::string> expiry_next_number(vt::Transaction& tx, const std::string& table,
                                              const std::string& head);
