// The fixture of window tests on a database: DatabaseTest's connected sqlca on a fresh database, and the
// start of WindowFixture (no classes registered, an empty message object, scripted dialogs). At the end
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
    }
    void TearDown() override {
        if (dialogs_) {
            closeAllWindows();
            drain();
            endDialogs(*dialogs_);
            dialogs_ = nullptr;
        }
        DatabaseTest::TearDown();
    }

    ScriptedDialogService* dialogs_ = nullptr;
};

}  // namespace vt::test
