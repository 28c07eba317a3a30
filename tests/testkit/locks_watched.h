// What a rule does before its first read, as the statements it sends on a transaction show them: the
// locks it takes first and in which order. For the tests that check a rule takes its locks before it
// reads, in the one order docs/money.md states.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sql/transaction.h"

namespace vt::test {

// The locks a rule takes before its first read, as the statements it sends show them: the names in the
// order taken, then " | after a read:" and any lock it first took after reading (a reading of the clock
// aside, which decides nothing).
// Only the statements sent while `watched` answers true count (all, without it): a window that reads to ask
// its question and ends that unit of work is watched from the question on.
inline std::string locksBeforeFirstRead(vt::Transaction& tx, const std::function<void()>& act,
                                        const std::function<bool()>& watched = {}) {
    std::vector<std::string> sent;
    tx.rollback();
    tx.setStatementWatch([&](std::string_view sql) {
        if (!watched || watched()) sent.emplace_back(sql);
    });
    act();
    tx.setStatementWatch(nullptr);
    tx.rollback();
    const std::string lock = "lock series ";
    std::set<std::string> held;
    std::string before, after;
    bool read = false;
    for (const std::string& s : sent) {
        if (s.rfind(lock, 0) != 0) {
            read = read || s.find("getdate") == std::string::npos;
            continue;
        }
        const std::string name = s.substr(lock.size());
        if (!held.insert(name).second) continue;
        std::string& list = read ? after : before;
        list += (list.empty() ? "" : ", ") + name;
    }
    return after.empty() ? before : before + " | after a read: " + after;
}

}  // namespace vt::test
