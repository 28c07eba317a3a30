// fixed_dues_void_rule: retires the live schedules of a plan whose fee type is no longer a fixed fee.
// Every row with bz_zuofei 0 whose feiyongleixing names no fee type of cheliang_feiyongleixing with
// bz_guding 1 (the type unflagged, or deleted) becomes void, for all vehicles and years, as a plan void
// does it (dues_plan_void: its live payments with it, its charged months off the arrears). Void rows stay
// as they are, and a fee type flagged fixed again restores nothing (that is the voiding window's work).
//
// The rule is an action of its own: its caller commits it at once (money_commit), so it must hold no
// pending work on `tx`. The windows that write or charge schedules run it before they read them; the query
// windows do not.
#pragma once

#include "fixed_plan.h"
#include "money_result.h"
#include "sql/transaction.h"

// Answers done, or failed with the database's text.
money_result fixed_dues_void_rule(vt::Transaction& tx, const fixed_plan& plan = kMonthlyPlan);
