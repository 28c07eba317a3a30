// dues_money: how the payments of the fixed dues and their plans move money, each on the transaction it
// is given, inside the caller's unit of work (the caller commits or rolls back).
//
// The arrears. Once the monthly accrual has charged a month (its receipt fapiaomingxi and collection lines
// shoukuan, written by the system, and an arrears row of the receipt that raised 欠费总数), that month
// holds in the arrears what the live plans of its fee types still owe of it: the due less the received
// amount, never below zero; nothing once the receipt is void or the plan void. Every action that changes
// what a month owes (a payment, its void or restore, a plan's void, restore or regeneration, the void or
// restore of the accrual's receipt) settles the month: the difference between what it owes and what the
// receipt's live arrears rows hold is written as a new arrears row of the receipt (type 1, the month) and
// moves 欠费总数 by it. So the same actions in any order end at the same figure. Arrears rows that
// payments wrote before (no receipt named, the month paid) count with the month's rows. A month the
// accrual has not reached moves nothing: the accrual later charges what is still due. A month it reached
// (its run logged in cheliang_gudingkoukuan) without writing the vehicle a receipt, its plans then paid in
// full or void, is settled the same way against the live plans of the fee types the accrual charges, its
// rows naming no receipt: a payment made before the accrual and voided afterwards owes again.
//
// The plans. A plan void voids the live payments of the plan's plate, year and fee type and marks them
// voided with the plan (bz_delete 1); its restore revives those and no other. A payment voided with its
// plan comes back with the plan only; one voided on its own comes back only into its live plan and never
// beyond the month's due (refused). A payment purged while its plan is void takes its amount out of the
// plan's received amounts, so the restored plan shows what its live payments paid. A regenerated year
// leaves no void payment of a void plan behind (schedule_replace).
//
// Every rule takes its locks (dues_lock) before its first read. Every statement states the state it
// expects; where no row matches, the result is `changed` and the caller rolls back what was written.
#pragma once

#include <cstdint>

#include "dues_tables.h"
#include "money_result.h"
#include "value/value.h"

// Takes the locks every write of the book's payments and plans takes, before the rule reads what it
// decides on: the payment table's series, then (a monthly book) the arrears rows' series, which the
// accrual and the month's settling hold. Every rule below takes them first, so a second desk acting on
// the same plan, month or payment waits until the first has committed or rolled back and then reads what
// it left (on SQLite, the write transaction).
money_result dues_lock(vt::Transaction& tx, const dues_book& book);

// Settles the months of vehicle `vehicle` in `year` that the accrual reached (month 1 to 12, or 0 for
// every month of the year), as described above.
money_result dues_settle_month(vt::Transaction& tx, int64_t vehicle, int64_t year, int64_t month);

// Settles the month of the accrual's receipt `receipt` (after its void or restore).
money_result dues_settle_receipt(vt::Transaction& tx, int64_t receipt);

// After payment `paymentId` of plan row `planId` was inserted: settles its month. Nothing for a yearly
// book (the accrual charges monthly plans only).
money_result dues_settle_payment(vt::Transaction& tx, const dues_book& book, const vt::Value& planId,
                                 int64_t paymentId);

// Voids (restore false) or restores one payment voided on its own: the flag, the received amount of its
// month in the live plan row of its plate, year and fee type, and the month settled. A restore is refused
// (`refused`, with the clerk's message) when no live plan takes the payment, or when it would pay the
// month (the yearly book: the year) beyond its due.
money_result dues_payment_void(vt::Transaction& tx, const dues_book& book, int64_t paymentId, bool restore);

// Deletes a void payment for good, with its void arrears row; one voided with its plan takes its amount
// out of the void plan's received amount of its month.
money_result dues_payment_purge(vt::Transaction& tx, const dues_book& book, int64_t paymentId);

// Voids (restore false) or restores plan row `planId` with the payments of its plate, year and fee type
// as described above, and settles the months of the plan's year.
money_result dues_plan_void(vt::Transaction& tx, const dues_book& book, int64_t planId, bool restore);

// Deletes a void plan row for good with the void payments of its plate, year and fee type and their
// arrears rows.
money_result dues_plan_purge(vt::Transaction& tx, const dues_book& book, int64_t planId);
