// fuwuzongtai_status: what the service desk's status rows report of one vehicle, one statement per row.
//
// A stored row counts when its void flag differs from 1 (a row whose flag is empty does not count); of
// those, the newest is the one with the highest id, whatever period or date it carries. Amounts keep
// their cents. A statement that fails answers nullopt; the caller reports it.
#pragma once

#include <optional>
#include <string>

#include "sql/transaction.h"
#include "value/value.h"

// The newest collection line of one fee type for a vehicle, with what its receipt collected for that fee
// type on lines of the same fixed-dues flag. Every field is null when the vehicle has no such line.
struct fee_type_status {
    vt::Value niandu;      // year of the period the line pays
    vt::Value yuefen;      // month of that period
    vt::Value jine;        // the line's amount
    vt::Value yijiaojine;  // the receipt's total for the fee type
};

std::optional<fee_type_status> desk_fee_type_status(vt::Transaction& tx, long danganhao, long feiyongleixing);

// The records whose newest expiry a status row shows.
enum class desk_expiry_kind { Policy, QuarterlyCheck };

// The expiry (shixiaoriqi) of the vehicle's newest valid record of the kind; null when there is none.
std::optional<vt::Value> desk_latest_expiry(vt::Transaction& tx, desk_expiry_kind kind, long danganhao);

// The paid-up-to period: the year, "-", the month with at least two digits ("2009-03"); empty when the
// year or the month is empty.
std::string desk_paid_up_to(const vt::Value& niandu, const vt::Value& yuefen);
