// The numbers of the mortgage registrations and repayments (编号): the highest stored number that is a
// whole number, plus one, written with at least five digits ("00001", "00042", "100000"). A stored number
// that is not a whole number is skipped, so one odd number does not stop the series. The number a form
// proposes is provisional; the one stored is taken when the record is written, under the series' lock.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sql/transaction.h"

// The next number of the series of `table`, one of the two mortgage tables (never outside text).
std::optional<std::string> mortgage_next_number(vt::Transaction& tx, std::string_view table);

// Writes a record under the final number of the series of `table` inside the caller's unit of work:
// `write` gets the number and answers whether everything it wrote succeeded; a number that meets a stored
// one is replaced by the next. Answers the number stored, nullopt when the write failed.
std::optional<std::string> mortgage_save_numbered(vt::Transaction& tx, std::string_view table,
                                                  const std::function<bool(const std::string&)>& write);
