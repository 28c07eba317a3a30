// arrears_change: the one way the register's running arrears (欠费总数 of table_车辆登记表) move. It adds
// the amount (negative to lower them; a null amount counts as 0) to the arrears of the vehicle with this id
// inside the caller's unit of work `tx`, so the movement commits or rolls back with the bill, collection or
// accrual that caused it. A caller that holds only the plate reads the id by the plate first (plates are
// unique). Answers done (moved), changed (no vehicle has this id: nothing moved) or failed.
#pragma once

#include <cstdint>

#include "money_result.h"
#include "sql/transaction.h"
#include "value/value.h"

money_result arrears_change(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount);

// The same movement for many vehicles in one statement: each vehicle's arrears take the amount (qiankuan)
// of its arrears row (qiankuanmingxi) numbered from `first_row` to `last_row`, rows the caller wrote in this
// unit of work, one row a vehicle (the monthly accrual). The rows are the record that explains the movement.
// Answers done (no row in the range is no failure) or failed.
money_result arrears_change_by_rows(vt::Transaction& tx, int64_t first_row, int64_t last_row);
