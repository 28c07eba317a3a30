// dues_payment: what happens to the fixed-dues payments after they were charged: voiding and restoring
// one payment, and marking a voucher's receipt as printed. Each is one unit of work of its own on the
// transaction given, committed or rolled back before it returns.
#pragma once

#include <string>

#include "dues_book.h"
#include "money_result.h"
#include "sql/transaction.h"

enum class dues_void_result {
    NotFound,  // no payment of that id in the state the action leaves (or the text names no id)
    Done,      // committed
    Failed,    // a statement or the commit failed; everything rolled back
    Refused,   // a restore the plan does not take (its plan void, or beyond the due); nothing written
};

// Voids (`flag` 1) or restores (`flag` 0) the payment whose id is `id` (the clerk's text, blanks around it
// ignored; a text that is not a whole number names none) through dues_payment_void: a payment in force
// takes the void, one voided on its own the restore (one voided with its plan comes back with the plan),
// and its amount leaves or rejoins the received amount of its month in the live plan row of its plate,
// year and fee type, and its month's arrears follow. A payment whose month names none changes its flag
// alone. The restore of one whose plan was voided or deleted is refused, as is one that would pay the
// month beyond its due; `refusal` (when given) then gets the clerk's message.
dues_void_result dues_payment_set_void(vt::Transaction& tx, const dues_book& book, const std::string& id,
                                       int flag, std::string* refusal = nullptr);

// Marks every payment of voucher `autoid` as printed, an action of its own that the caller commits at once
// (money_commit). Answers done, or failed with the database's text.
money_result dues_mark_printed(vt::Transaction& tx, const dues_book& book, const std::string& autoid);
