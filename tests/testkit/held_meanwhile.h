// A second workstation that holds its work uncommitted while the clerk acts and commits it a moment
// later: the clerk's action waits for it where it takes a lock or writes a row the other desk holds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "sql/transaction.h"

namespace vt::test {

// Runs `act` while `other`'s uncommitted work stays held for `hold` and is then committed; returns once
// both have ended.
inline void actWhileHeld(Transaction& other, std::chrono::milliseconds hold,
                         const std::function<void()>& act) {
    std::thread desk([&] {
        std::this_thread::sleep_for(hold);
        other.commit();
    });
    act();
    desk.join();
}

}  // namespace vt::test
