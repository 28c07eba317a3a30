// fee_bill_save: the save of a fee bill (one header row and its fee lines), shared by the fee bill editors.
//
// Everything the save writes is one unit of work on the given transaction, which the caller ends: for a
// new bill the header, the ledger rows of every line, the vehicle's running arrears and the lines; for a
// stored bill the header and the lines, the header only as the form read it (one another desk changed
// meanwhile is not overwritten). A failed statement ends the save; the caller's rollback then takes all
// of it back and the rows' update flags come back, so the form keeps what was typed and a retry writes it
// again.
//
// A new bill takes its final number here, inside the unit of work and under the lock of its series: the
// server day, the operator's code and the next sequence of that operator's day. Should the number be
// stored already (by a path that took no lock), the bill is written under the next one.
#pragma once

#include <string>

#include "money_result.h"
#include "value/value.h"

namespace vt {
class Transaction;
namespace dw {
class DataStore;
}
}  // namespace vt

// How the editors differ in their save.
struct fee_bill_policy {
    // A line of a new bill paying less than the arrears it carries refuses the save.
    bool payment_check = false;
    // Each line of a new bill moves the vehicle's running arrears (欠费总数) by its balance after the bill
    // less the balance it carried; a line without a carried balance moves nothing. The arrears move
    // through the register's one movement, on the save's transaction.
    bool moves_arrears = false;
};

// The first line (1-based) that pays less (本次实收) than the arrears it carries (应收欠款), both given;
// 0 when none does.
long fee_bill_underpaid_line(const vt::dw::DataStore& lines);

// Saves header row 1 of `head` and the rows of `lines` on `t` (both bound to it). A new bill gets its
// number, its time (the server clock) and its maker `userid` on the header, and the number on every line.
// Answers done when everything was written; changed, nothing written and the clerk told so
// (row_update), when a stored bill's header is no longer as the form read it; failed (the database's
// text) when a statement failed.
money_result fee_bill_save(vt::Transaction& t, vt::dw::DataStore& head, vt::dw::DataStore& lines,
                           bool newBill, const fee_bill_policy& policy, const std::string& userid);
