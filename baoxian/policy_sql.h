// The policy table's shared reads: the database error report of the insurance windows, the count of a
// policy number's valid rows and the numbering of new policy rows.
#pragma once

#include <optional>
#include <string>

#include "sql/transaction.h"

// Shows the failed statement's error (the connection text masked) in the database error report.
void policy_dberror(vt::Transaction& tx);

// The rows of `number` that are not void; null (with the error reported) when the count failed.
std::optional<long> policy_live_count(vt::Transaction& tx, const std::string& number);

// The id the next policy row takes: the highest stored id plus one, 1 for an empty table; null (with the
// error reported) when it could not be read. The policy save calls it inside its transaction.
std::optional<long> policy_next_id(vt::Transaction& tx);
