// fee_bill_number: the numbers of the fee bills. A number is its series, the server day as "yyyymmdd"
// followed by the operator's code, and the operator's sequence of that day from "001": "20261218ab007".
// The sequence is read as a number, so the thousandth bill of a day is "...1000" and the next "...1001".
//
// The number a new bill shows when its form opens is provisional; the save takes the final one inside its
// unit of work, under the lock of the series (fee_bill_save), so two desks never store the same number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "money_result.h"
#include "value/value.h"

namespace vt {
class Transaction;
}

// The series of `day` and the operator `userid`: the first part of each of its numbers.
std::string fee_bill_series(const vt::Date& day, std::string_view userid);

// The next number of the series of `billTime`'s day and `userid`, read on `t` among the stored bills (the
// payload); failed, with the database's text, when the read failed.
money_answer<std::string> fee_bill_next_number(vt::Transaction& t, std::string_view userid,
                                               const vt::DateTime& billTime);

// The lock name of the series of `day` and `userid`, as every save of a fee bill takes it.
std::string fee_bill_lock_name(const vt::Date& day, std::string_view userid);

// The final number of a bill saved at `now`: locks its series on `t` until the unit of work ends, then reads
// the next number under the lock (the payload); failed, with the database's text, when the lock or the
// read failed.
money_answer<std::string> fee_bill_final_number(vt::Transaction& t, std::string_view userid,
                                                const vt::DateTime& now);
