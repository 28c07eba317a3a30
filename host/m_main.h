// m_main: the main menu of the frame. Every item that opens a window opens it by class name, and appears
// only when that class is registered, so the menu holds only what works; a drop-down without items is
// left out. Item names are distinct: the rights window reads them.
//
// Each window opens in the kind its definition gives: a response window modal, a pop-up as a pop-up of
// the frame, a main window on its own, or as a sheet of the frame where it is one (OpenAs::Sheet, the
// record sheets). The screen lock disables the frame before it opens; the lock window enables it again.
#pragma once

#include <string_view>
#include <vector>

#include "window/window.h"

namespace vt {

// Sheet: a main window that is a sheet of the frame; Window: the window in its own kind.
enum class OpenAs { Sheet, Window };

// One main-menu item that opens a window.
struct MainMenuEntry {
    std::string_view group;      // name of the drop-down
    std::string_view item;       // name of the item
    std::string_view text;       // its text
    std::string_view className;  // the window it opens
    OpenAs openAs = OpenAs::Window;
    bool withEmptyParm = false;  // opened with an empty string parameter (a new record)
    bool lockFrame = false;      // the frame is disabled before the window opens
};

// Every window the main menu can open, in menu order.
const std::vector<MainMenuEntry>& mainMenuEntries();

class m_main : public Menu {
  public:
    m_main();
};

}  // namespace vt
