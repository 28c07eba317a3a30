// Shared by the coreframe tests: the window fixture of the test kit in a temporary application folder.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/platform.h"
#include "tagrect.h"
#include "window/window.h"
#include "window_fixture.h"

// Readable rectangles in failure messages.
inline std::ostream& operator<<(std::ostream& os, const tagrect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace coreframe_test {

using vt::test::drain;

class Fixture : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        vt::setApplicationFolder(dir_.path().toStdString());
    }
    std::string path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

    QTemporaryDir dir_;
};

}  // namespace coreframe_test
