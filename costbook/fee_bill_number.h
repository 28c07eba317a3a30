// fee_bill_number: the numbers of the fee bills. A number is the server day as "yyyymmdd", the operator's
// code and the operator's sequence of that day from "001": "20261218ab007". The sequence is read as a
// number, so the thousandth bill of a day is "...1000" and the next "...1001" (never a repeat).
//
// The number a new bill shows when its form opens is provisional; the save takes the final one inside its
// unit of work (fee_bill_save), so two desks never store the same number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace vt {
class Transaction;
}

// The number that follows `highest`, the greatest sequence already stored in the series of this day and
// operator (0 when there is none).
std::string fee_bill_number_after(long long highest, const vt::Date& day, std::string_view userid);

// The sequence of `number` within the series of `day` and `userid`: its digits after the date and the
// code, or 0 when the number is of another series or its tail is not all digits.
long long fee_bill_sequence_of(std::string_view number, const vt::Date& day, std::string_view userid);

// Reads the operator's bills of the day of `billTime` on `t` and answers the next number of that series;
// nullopt when the read failed (the failure stays in `t`).
std::optional<std::string> fee_bill_next_number(vt::Transaction& t, std::string_view userid,
                                                const vt::DateTime& billTime);
