// plate_rename: gives a registered vehicle a new plate everywhere the system keys its rows by plate, so that
// every later look-up by plate finds the vehicle's whole history and open balance. The register, the fee
// bills and their lines, both ledgers, the fee register, the fixed-dues payments, the five expiry
// histories, the owner transfer, cancellation and lay-up records, the accident tables and the mortgages
// follow by plate alone; the tables that also hold the vehicle's register id (the fixed-dues plans, the
// receipts and their lines, the arrears lines, the policies, the quarterly inspections, the repayment plans
// and their instalments) follow where both plate and id are the vehicle's. The plate change log keeps the
// old and the new plate as written. Ledger rows the new plate already carried (stored while no vehicle
// carried it) become the vehicle's, and its running arrears move by what they say is owed.
#pragma once

#include <string_view>

#include "money_result.h"
#include "sql/transaction.h"

// Takes the locks of every rule that decides a write on rows of a plate, in the one order every desk takes
// them: a payment, a void, a repayment, a record saved or corrected for the vehicle at another desk waits
// for the change and then finds the plate as the change left it. 0, or the failed lock's status.
long alterdesk_lock_plate_rows(vt::Transaction& tx);

// Renames `oldPlate` to `newPlate` inside the caller's unit of work (the caller commits or rolls back),
// first taking the locks of every rule that decides on rows of a plate, in the one order of series_names.h.
// Answers done when every statement ran, changed when no register row carries `oldPlate` (nothing is
// renamed), failed with the database's text when a statement failed.
money_result alterdesk_rename_plate(vt::Transaction& tx, std::string_view oldPlate,
                                    std::string_view newPlate);
