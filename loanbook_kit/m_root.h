// m_root: the root of the sheet menus - the system menu, the (hidden) window menu and the help menu, with
// their shortcuts, micro-help and toolbar buttons. It is never shown by itself: the sheet menu m_work
// descends from it and adds the record operations.
//
// Four items act: printer set-up, the about box w_about, the calculator and the (hidden) tutorial. The
// calculator and the tutorial go to the desktop: the desktop's calculator program is started, and the
// help file "tutorial.hlp" of the application folder is opened with the desktop's default program. Both
// are fixed names; nothing the user types reaches a command line. Where the desktop has no calculator or
// cannot open the help file, the click ends without a message.
#pragma once

#include <functional>

#include "window/window.h"

class m_root : public vt::Menu {
  public:
    m_root();

    // What the calculator and tutorial items ask of the desktop.
    enum class DesktopAction { Calculator, Tutorial };
    // Replaces the desktop launcher (tests); null restores the real one. The launcher answers whether
    // the program or file was started.
    static void setDesktopLauncher(std::function<bool(DesktopAction)> launcher);

    // The items by name; each is also reachable through item("...").
    vt::MenuItem* m_system;
    vt::MenuItem* m_system_closesheet;
    vt::MenuItem* m_system_closeall;
    vt::MenuItem* m_system_1;
    vt::MenuItem* m_system_printset;
    vt::MenuItem* m_system_printscreen;
    vt::MenuItem* m_system_barset;
    vt::MenuItem* m_window;
    vt::MenuItem* m_window_cascade;
    vt::MenuItem* m_window_htile;
    vt::MenuItem* m_window_vtile;
    vt::MenuItem* m_window_layer;
    vt::MenuItem* m_window_1;
    vt::MenuItem* m_window_arrangeicons;
    vt::MenuItem* m_help;
    vt::MenuItem* m_help_sys;
    vt::MenuItem* m_help_tutorial;
    vt::MenuItem* m_help_1;
    vt::MenuItem* m_help_about;
    vt::MenuItem* m_help_calc;
};
