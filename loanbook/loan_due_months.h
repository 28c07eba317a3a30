// loan_due_months: the months of a car loan's repayment schedule and the day due in each, by the server's
// date arithmetic "from" the one-row parameter table tb_gy_xtcsb (no row there, no schedule).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sql/transaction.h"

// One month of a schedule: its first day, and the day due in it.
struct loan_due_month {
    vt::DateTime start, due;
};

// The `count` months from `first` (the first of a month) on, with day `day` of each month due, or the
// month's last day when it has no day `day`; one statement, whatever the number of instalments. Null when
// the select fails or does not find the parameter row once, `failed` then holding that statement.
std::optional<std::vector<loan_due_month>> loan_due_months(vt::Transaction& t, const vt::DateTime& first,
                                                           int day, size_t count, std::string& failed);
