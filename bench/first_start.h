// The first start of a new build on an office of the build before (first_start.cpp says what it measures).
#pragma once

#include <string>
#include <vector>

#include "sql/transaction.h"

namespace vt::bench {

// The indexes the last rounds added to the office's schema: what a file of the build before lacks.
std::vector<std::string> lastRoundsIndexes();

// Takes `names` off the office of `tx` (on SQLite with their indexes of the texts that are no day), times
// a workstation's start that lays them again against the engine laying them alone, `runs` times, prints
// the medians and the longest time the start's window took no events; 3 when a bound is missed, 1 when
// it cannot measure.
int measureFirstStart(Transaction& tx, const std::vector<std::string>& names, int runs);

}  // namespace vt::bench
