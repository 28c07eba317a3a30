// A split bar: a thin static bar placed between panes of a window, tab page or user object that the user
// drags with the left mouse button. The bar shows a sizing pointer and hands the drag to its class
// through two user events bound to the platform's messages, "mousemove"(flags, x, y) and
// "lbuttonup"(flags, x, y); the class works out the drag limits, follows the pointer while the button is
// held (the panes stay as they are, not resized live) and lays the panes out on release. The arithmetic
// helpers here are the ones every split bar shares.
#pragma once

#include <string>
#include <string_view>

#include "window/controls.h"

namespace vt {

class SplitBar : public StaticText {
  public:
    SplitBar();

    // The pointer shown over the bar, by the runtime's stock names ("SizeWE!", "SizeNS!", "Arrow!",
    // "Cross!", "HourGlass!", "IBeam!", "SizeNESW!", "SizeNWSE!", "UpArrow!", "Hand!"); a name the
    // runtime does not know shows the arrow.
    void setPointer(std::string_view name);
    const std::string& pointer() const { return pointer_; }

    // Whether the left mouse button is down at this moment.
    static bool leftButtonDown();
    // The pointer position `at` kept between two drag limits: below `low` it takes `low`, else above
    // `high` it takes `high` (the lower limit wins when the two cross).
    static int clampToLimits(int at, int low, int high);

  protected:
    SplitBar(std::string className, ControlKind kind);

  private:
    std::string pointer_;
};

}  // namespace vt
