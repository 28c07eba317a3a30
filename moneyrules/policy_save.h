// policy_save: the checks of a new policy save and the ids its rows take, on the transaction it is given,
// inside the save's unit of work and under the policies' series lock (series::kPolicies), so that the
// checks read what the last save left.
#pragma once

#include <string>
#include <vector>

#include "money_result.h"
#include "value/value.h"

// One row to be saved: its policy number, vehicle (danganhao), kind (baoxianleixing), start (kaishiriqi),
// the item of the kind grid that names it in a refusal, its expiry (shixiaoriqi; null: open-ended) and the
// plate the window read for the vehicle (chehao; empty: none to check, as plate_changed takes it).
struct policy_line {
    std::string number;
    vt::Value vehicle;
    std::string kind;
    vt::Value start;
    long item = 0;
    vt::Value end = vt::Value::null(vt::Type::DateTime);
    std::string plate{};
};

// The refusal of a number already in force.
inline constexpr const char* kPolicyNumberInUse = "保险单号已经存在,请核实!";

// The check of one row against every policy of its vehicle and kind that is not void: refused with
// "该车第N项保险有效期载止为...,请核实!", naming the expiry of the one that runs longest, when the period
// of any of them meets the row's (it expires on or after the row's start and starts on or before its
// expiry). An un-void is checked so too, so that it never makes two policies of one kind in force overlap.
money_result policy_period_check(vt::Transaction& tx, const policy_line& l);

// Answers changed when a row's vehicle carries another plate now than the row names (changed at another
// desk since the window read it); refuses a number that a policy in force already holds
// (kPolicyNumberInUse), then a row whose period meets a valid policy of its vehicle and kind
// (policy_period_check); else answers done with the id the first row takes (one above the highest stored).
money_answer<long> policy_save_prepare(vt::Transaction& tx, const std::vector<policy_line>& lines);
