// The table a sweep over the program's windows or data objects checks itself against: every place the
// sweep tried is listed, and every place listed was tried; and its faults, one to a line.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vt::test {

// Fails, naming them, for the `faults` a sweep found among its `places` (its word for them: "cells").
inline void expectNoFaults(const std::vector<std::string>& faults, const char* places) {
    std::string lines;
    for (const std::string& f : faults) lines += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " " << places << ":" << lines;
}

// Fails for each place `found` that `table` does not list (written as a line of the table, to paste in)
// and each place listed that was not found.
inline void expectTheTable(const std::set<std::string>& found, const std::set<std::string>& table) {
    std::string unlisted, gone;
    for (const std::string& f : found)
        if (!table.count(f)) unlisted += "\n    \"" + f + "\",";
    for (const std::string& f : table)
        if (!found.count(f)) gone += "\n  " + f;
    EXPECT_TRUE(unlisted.empty()) << found.size() << " found, not in the table:" << unlisted;
    EXPECT_TRUE(gone.empty()) << "in the table and not found:" << gone;
}

}  // namespace vt::test
