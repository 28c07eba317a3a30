// The maintenance register's shared reads and rules: the name of a kind, a vehicle's current validity of
// a kind, the numbering of new records and the fields a record derives from its dates.
#pragma once

#include <optional>
#include <string>

#include "money_result.h"
#include "sql/transaction.h"
#include "value/value.h"

// The name of kind `kind`; "" when no kind has that id or the read failed.
std::string maintenance_kind_name(vt::Transaction& tx, long kind);

// The end of the vehicle's current validity of a kind: the `shixiaoriqi` of its handled, live record of
// that kind with the highest id. An empty answer when it has none (or that record holds no end); null (with
// the error reported) when a read failed.
std::optional<std::optional<vt::DateTime>> maintenance_current_end(vt::Transaction& tx, long danganhao,
                                                                   long kind);

// The id the next record takes (next_key): the highest stored id plus one, 1 when none is above 0;
// failed, with the database's text for the window to show, when it could not be read.
money_answer<long> maintenance_next_id(vt::Transaction& tx);

// Whether a validity that ends at `currentEnd` still runs at the end of the day `start`, so that a new one
// may not start then; and the warning that says so.
bool maintenance_still_valid(const vt::DateTime& currentEnd, vt::Date start);
std::string maintenance_still_valid_text(const std::string& kindName, const vt::DateTime& currentEnd);

// The period text of a record, "2013.01.01-2013.03.31", and the quarter of a month (1 to 4).
std::string maintenance_period_text(vt::Date start, vt::Date end);
long maintenance_quarter(int month);
