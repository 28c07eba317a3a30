// w_main: the frame of the program, an MDI frame titled "Vantorel" with the main menu m_main, the menu's
// toolbar and a status line that shows the micro-help of the item under the pointer. Windows find it by
// its title (FindWindowA) and raise it (BringWindowToTop).
#pragma once

#include "window/window.h"

namespace vt {

class w_main : public Window {
  public:
    w_main();
};

}  // namespace vt
