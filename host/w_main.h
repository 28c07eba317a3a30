// w_main: the frame of the program, an MDI frame titled "Vantorel" with the main menu m_main, the menu's
// toolbar and a status line that shows the micro-help of the item under the pointer and, in the panels of
// its status bar uo_statusbar, the operator, the date and the database. Windows find it by its title
// (FindWindowA) and raise it (BringWindowToTop).
#pragma once

#include <string>

#include "uo_pfc_statusbar.h"
#include "window/window.h"

namespace vt {

class w_main : public Window {
  public:
    uo_pfc_statusbar* uo_statusbar;

    w_main();

    // The operator panel's text.
    static std::string of_operatortext();

  private:
    void wf_place_statusbar();
};

}  // namespace vt
