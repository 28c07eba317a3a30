// The work space of a window too large for the desk: it scrolls inside a frame that shows wherever the
// keyboard goes, and its lowest row of buttons stays in view in a strip beneath the scrolling part.
#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace vt {

class Window;

class WorkSpace {
  public:
    // Puts the work space of `w` into its scrolling frame (once) and, when the window's designed height
    // exceeds `roomHeight` pixels, moves its row of buttons into the strip kept in view (once). The
    // control that had the focus keeps it.
    static void scroll(Window* w, int roomHeight);

  private:
    static QWidget* keepButtonRowInView(Window* w, QScrollArea* scroll, QSize designed, int roomH);
};

}  // namespace vt
