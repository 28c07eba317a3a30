// f_serverdatetime: reads the database server's clock into it_datetime and answers 1 when the value held
// afterwards is later than 1990-01-01 00:00:00, else -1. A failed read leaves it_datetime as it was; the
// failed statement fails the caller's unit of work, so a save that stamps rows with the old value rolls
// back and reports instead of committing.
#pragma once

#include <cstdint>
#include <optional>

#include "sql/transaction.h"
#include "value/value.h"

int16_t f_serverdatetime(std::optional<vt::DateTime>& it_datetime);
// The same on the connection `tx` (a rule's own): the clock is the server's either way.
int16_t f_serverdatetime(vt::Transaction& tx, std::optional<vt::DateTime>& it_datetime);
