// A restore of the SQLite office beside the copy and the check it does (restore_measure.cpp).
#pragma once

#include "sql/transaction.h"

namespace vt::bench {

// Backs the office of `tx` up, restores it `runs` times as the restore window does and prints the median
// beside a copy and an integrity check of the same backup; 3 when the bound is missed, 1 when it cannot
// measure.
int measureRestore(Transaction& tx, int runs);

}  // namespace vt::bench
