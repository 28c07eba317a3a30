// f_error_trap: shows the error of the runtime's error record and of a transaction object in the system
// error window w_error_trap (modal) and logs it; returns 1 once the window has closed, in every case.
#pragma once

#include "sql/transaction.h"

int f_error_trap(vt::Transaction& asql_);
