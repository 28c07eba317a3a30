// policy_save: the checks of a new policy save and the ids its rows take, on the transaction it is given,
// inside the save's unit of work and under the policies' series lock (series::kPolicies), so that the
// checks read what the last save left.
#pragma once

#include <string>
#include <vector>

#include "money_result.h"
#include "value/value.h"

// One row to be saved: its policy number, vehicle (danganhao), kind (baoxianleixing), start (kaishiriqi)
// and the item of the kind grid that names it in a refusal.
struct policy_line {
    std::string number;
    vt::Value vehicle;
    std::string kind;
    vt::Value start;
    long item = 0;
};

// The refusal of a number already in force.
inline constexpr const char* kPolicyNumberInUse = "保险单号已经存在,请核实!";

// The check of one row against its vehicle's latest policy of its kind that is not void: refused with
// "该车第N项保险有效期载止为...,请核实!" when that policy is valid on or after the row's start. An un-void
// is checked so too, so that it never makes two policies of one kind in force overlap.
money_result policy_period_check(vt::Transaction& tx, const policy_line& l);

// Refuses a number that a policy in force already holds (kPolicyNumberInUse), then a row whose vehicle's
// latest policy of its kind is valid on or after the row's start ("该车第N项保险有效期载止为...,请核实!");
// else answers done with the id the first row takes (one above the highest stored).
money_answer<long> policy_save_prepare(vt::Transaction& tx, const std::vector<policy_line>& lines);
