// dues_money: how the payments of the fixed dues and their plans move money, each on the transaction it
// is given, inside the caller's unit of work (the caller commits or rolls back).
//
// The arrears. The monthly accrual raises a vehicle's 欠费总数 by what each month of a live plan still
// owed (its collection lines, written by the system). A payment of such a month at a dues desk lowers
// 欠费总数 by the part of its amount the accrual charged and no earlier live payment of the month took
// off; the movement is stored as an arrears row (qiankuanmingxi, type 1, the negative part, the month
// paid) named by the payment's qiankuan_id. Voiding the payment voids that row and raises 欠费总数 by it;
// a restore revives the row and lowers it again. A month the accrual has not charged moves nothing.
//
// The plans. A plan void voids the live payments of the plan's plate, year and fee type and marks them
// voided with the plan (bz_delete 1); its restore revives those and no other. A payment voided with its
// plan comes back with the plan only. A payment purged while its plan is void takes its amount out of
// the plan's received amounts, so the restored plan shows what its live payments paid.
//
// Every statement states the state it expects; where no row matches, the result is `changed` and the
// caller rolls back what was written.
#pragma once

#include <cstdint>

#include "dues_tables.h"
#include "money_result.h"
#include "value/value.h"

// After payment `paymentId` of plan row `planId` was inserted: takes what the accrual charged of its month
// and is still open off the vehicle's arrears, as described above. Nothing for a yearly book (the accrual
// charges monthly plans only) or a month not charged.
money_result dues_settle_payment(vt::Transaction& tx, const dues_book& book, const vt::Value& planId,
                                 int64_t paymentId);

// Voids (restore false) or restores one payment voided on its own: the flag, the received amount of its
// month in the live plan row of its plate, year and fee type, and its arrears row with 欠费总数.
money_result dues_payment_void(vt::Transaction& tx, const dues_book& book, int64_t paymentId, bool restore);

// Deletes a void payment for good, with its void arrears row; one voided with its plan takes its amount
// out of the void plan's received amount of its month.
money_result dues_payment_purge(vt::Transaction& tx, const dues_book& book, int64_t paymentId);

// Voids (restore false) or restores plan row `planId` with the payments of its plate, year and fee type
// as described above, moving their arrears rows and 欠费总数.
money_result dues_plan_void(vt::Transaction& tx, const dues_book& book, int64_t planId, bool restore);

// Deletes a void plan row for good with the void payments of its plate, year and fee type and their
// arrears rows.
money_result dues_plan_purge(vt::Transaction& tx, const dues_book& book, int64_t planId);
