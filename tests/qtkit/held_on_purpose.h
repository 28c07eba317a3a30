// For a test that leaves work of its own uncommitted on sqlca on purpose, standing in for another window's
// unit of work, to see that the window under test neither commits nor throws it away: the scripted dialog
// service then lets the dialogs shown meanwhile pass the rule on held work (the service fails a dialog shown
// while sqlca holds writes or locks), and fails the test for every other unexpected dialog as the kit's does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/dialogs.h"

namespace vt::test {

// How the scripted dialog service ends its report of a dialog shown while sqlca holds writes or locks.
inline constexpr const char* kShownWhileHeld = " is shown while the unit of work holds its writes or locks";

// Installs such a service; `onPurpose` says whether the test's own work is held now.
inline ScriptedDialogService& scriptDialogsWhileHeldOnPurpose(const bool& onPurpose) {
    auto scripted = std::make_unique<ScriptedDialogService>([&onPurpose](const std::string& what) {
        const std::string suffix = kShownWhileHeld;
        if (onPurpose && what.size() >= suffix.size() &&
            what.compare(what.size() - suffix.size(), suffix.size(), suffix) == 0)
            return;
        ADD_FAILURE() << "unexpected dialog: " << what;
    });
    ScriptedDialogService& dialogs = *scripted;
    setDialogService(std::move(scripted));
    return dialogs;
}

}  // namespace vt::test
