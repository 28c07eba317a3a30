// The fixture of window tests on a database: DatabaseTest's connected sqlca on a fresh database, and the
// start of WindowFixture (no classes registered, an empty message object, scripted dialogs, no opening
// reaching the desktop's programs). At the end
// every window is closed, the queued events run and no queued dialog answer may be left over.
#pragma once

#include "testkit.h"
#include "window_fixture.h"

namespace vt::test {

class DatabaseWindowTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        classes().clear();
        message().clear();
        dialogs_ = &scriptDialogs();
        // Nothing a test opens reaches the desktop's programs (a test checks openings with its own opener).
        setUrlOpener([](const std::string&) { return true; });
    }
    void TearDown() override {
        if (dialogs_) {
            closeAllWindows();
            drain();
            endDialogs(*dialogs_);
            dialogs_ = nullptr;
        }
        setUrlOpener(nullptr);
        DatabaseTest::TearDown();
    }

    ScriptedDialogService* dialogs_ = nullptr;
};

}  // namespace vt::test
