// A window over one grid: the list that a dialog or tool under test works on. Registered under the class
// name a test gives it, so a dialog that looks for its parent's class finds the name it expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

namespace vt::test {

class GridWindow : public Window {
  public:
    GridWindow(const std::string& className, Rect grid, int width, int height) {
        setClassName(className);
        if (width > 0 && height > 0) resize(width, height);
        dw_1 = add<DataWindow>("dw_1", grid);
    }
    DataWindow* dw_1 = nullptr;
};

// Registers GridWindow as `className` with its grid dw_1 at `grid` (in a window `width` x `height` when
// they are given), opens it and answers it; null, with a test failure, when it does not open.
inline GridWindow* openGridWindow(const std::string& className, Rect grid, int width = 0, int height = 0) {
    classes().add(className, [className, grid, width, height] {
        return std::make_unique<GridWindow>(className, grid, width, height);
    });
    auto* w = Open(className).as<GridWindow>();
    EXPECT_NE(w, nullptr) << className << " did not open";
    return w;
}

}  // namespace vt::test
