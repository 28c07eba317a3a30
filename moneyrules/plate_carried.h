// plate_carried: whether the vehicles a desk read still carry the plates it read. A rule that stores rows
// under the plate a window read for a vehicle checks it under its locks, which a plate change takes too
// (alterdesk_lock_plate_rows): a plate changed at another desk since the window read it is waited for and
// then found, and the rule stores nothing (changed), so that no row is left under a plate no vehicle
// carries, apart from its vehicle. A vehicle no longer in the register is no plate changed, nor is a read
// without a plate (a row named by its vehicle alone).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sql/transaction.h"
#include "value/value.h"

struct plate_read {
    vt::Value vehicle;  // the register id
    std::string plate;  // the plate the desk read for it
};

// The scalar subquery counting the vehicles of `read` that carry another plate now, its parameters
// appended to `params` in the order the SQL names them: for a rule that reads it with what else it needs
// under its locks, in one statement. At most kPlatesPerRead vehicles.
std::string plate_changed_count(const std::vector<plate_read>& read, vt::Params& params);
inline constexpr size_t kPlatesPerRead = 200;

// Whether a vehicle of `read` carries another plate now than the one read; null when a read failed.
std::optional<bool> plate_changed(vt::Transaction& tx, const std::vector<plate_read>& read);
