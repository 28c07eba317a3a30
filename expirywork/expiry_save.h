// expiry_save: stores one expiry handling inside the caller's unit of work, the rule behind the handling
// form's save. A new handling takes its final number under the history's lock, stores the history row and
// writes its filled new values into the vehicle's register row. A correction rewrites the history row and
// writes the register only when the handling is still the vehicle's latest of its kind, read under the
// same lock, so that an older correction never rolls a due date back over one another desk stored.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "expiry_kind.h"
#include "money_result.h"
#include "sql/transaction.h"

// What a new handling answers when the register holds no vehicle under its plate.
inline constexpr char kExpiryPlateUnknown[] = "更新资料失败，请检查车牌号是否正确！";

// Stores row `row` of `handling` (a row of `kind`'s history table, as its data object holds it): a new
// handling of `newPlate` numbered for operator `userid` on the server's day, or, without `newPlate`, the
// correction of the stored handling the row holds. The caller commits or rolls back. Answers done;
// changed when the correction's handling is gone or has another plate than the row says (a plate change
// at another desk since the form read it); refused with kExpiryPlateUnknown when a new handling's plate is
// not in the register; failed with the database's text when a statement failed.
money_result expiry_save(vt::Transaction& tx, const expiry_kind& kind, vt::dw::DataStore& handling, long row,
                         const std::optional<std::string>& newPlate, const std::string& userid);
