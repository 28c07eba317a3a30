// Shared by the coreframe tests: a fixture with an empty class registry, a scripted dialog service that
// fails the test on an unexpected dialog, a temporary application folder, and no window left open.
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/platform.h"
#include "tagrect.h"
#include "window/window.h"

// Readable rectangles in failure messages.
inline std::ostream& operator<<(std::ostream& os, const tagrect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace coreframe_test {

// Runs the queued events (posted events, deferred window destruction).
inline void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class Fixture : public testing::Test {
  protected:
    void SetUp() override {
        vt::classes().clear();
        vt::message().clear();
        ASSERT_TRUE(dir_.isValid());
        vt::setApplicationFolder(dir_.path().toStdString());
        auto scripted = std::make_unique<vt::ScriptedDialogService>(
            [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; });
        vt::setDialogService(std::move(scripted));
    }
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        vt::setDialogService(nullptr);
        vt::resetKeyState();
    }
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

    QTemporaryDir dir_;
};

}  // namespace coreframe_test
