// record_number: the numbers of the change records (owner transfers, plate changes, cancellations and
// lay-ups). Each table is a series of its own: a new record takes the highest stored number read as a whole
// number, plus one, with leading zeros to the series' width; stored values that are not whole numbers are
// skipped, and the number grows past the width instead of repeating ("99999" -> "100000"). The number is
// taken when the record is stored, under the lock of its series (the table's name).
#pragma once

#include <string>
#include <string_view>

#include "sql/transaction.h"

// The next number of the series `column` of `table`, padded to `width` digits, into `number`. Answers the
// SQLCode of the read: 0, or -1 when it failed (the caller's unit of work then fails with it).
long alterdesk_next_number(vt::Transaction& tx, std::string_view table, std::string_view column, int width,
                           std::string& number);

// `value` padded with leading zeros to `width` digits.
std::string alterdesk_pad_number(long long value, int width);
