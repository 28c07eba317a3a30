// loan_contract_void: voiding, un-voiding and deleting a car-loan contract (tb_xs_ajblb) with its repayment
// schedule (tb_xs_ajhkb), on the transaction it is given, inside the caller's unit of work.
#pragma once

#include <string>

#include "money_result.h"
#include "value/value.h"

// Voids (`voiding`) the contracts in force of number `number` (fds_ajbh), or revives its void ones; each
// statement names the state it changes. `changed` when the number is empty or has no contract in that state.
money_result loan_contract_set_void(vt::Transaction& tx, const std::string& number, bool voiding);

// Deletes void contract `id` and the schedule of its code `code` (fds_ajbm); `changed` when the contract is
// no longer there or no longer void.
money_result loan_contract_purge(vt::Transaction& tx, const vt::Value& id, const vt::Value& code);
