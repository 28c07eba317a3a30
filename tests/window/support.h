// Shared by the window tests: a fixture that starts each test with an empty class registry, a scripted
// dialog service whose unexpected dialogs fail the test, and no open window; and an event log.
#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/window.h"

namespace vt::test {

inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}
inline void log(std::string s) {
    eventLog().push_back(std::move(s));
}

// Runs the queued events (posted events, deferred window destruction).
inline void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class WindowFixture : public testing::Test {
  protected:
    void SetUp() override {
        classes().clear();
        message().clear();
        eventLog().clear();
        auto scripted = std::make_unique<ScriptedDialogService>(
            [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; });
        dialogs_ = scripted.get();
        setDialogService(std::move(scripted));
    }
    void TearDown() override {
        closeAllWindows();
        drain();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << "a queued dialog answer was never used";
        setDialogService(nullptr);
    }
    ScriptedDialogService* dialogs_ = nullptr;
};

}  // namespace vt::test
