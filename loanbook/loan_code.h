// loan_code: the loan code of a contract typed in full, "AJ-" + yymmdd + "-" + operator id + "-" + a
// daily sequence of four digits, counted per day and operator and read as a number (after 9999 it grows
// to five digits instead of repeating). The code shown when the contract window opens is provisional; the
// save takes the next free one under the lock of its series, and the unique index on fds_ajbm refuses a
// code that another workstation stored meanwhile.
#pragma once

#include <string>

#include "sql/transaction.h"
#include "value/value.h"

// "AJ-091015-admin-" for 15 October 2009 and the operator admin.
std::string loan_code_prefix(const vt::Date& day, const std::string& userid);

// The prefix followed by the greatest sequence stored under it plus one (0001 when there is none). Codes
// under the prefix whose rest is not a number are passed over; the prefix compares without case, as the
// database compares text. Empty when the read fails.
std::string next_loan_code(vt::Transaction& t, const std::string& prefix);
