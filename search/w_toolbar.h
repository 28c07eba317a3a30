// w_toolbar: "窗口演示", a sample frame that shows the interface pieces wired together: the host's main
// menu drawn with icons, a toolbar read from that menu, a status bar of three panels and two data windows
// side by side with a split bar between them. Nothing in the system opens it; the host can open it by
// name.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "nvo_supermenu_class.h"
#include "uo_pfc_splitbar.h"
#include "uo_pfc_statusbar.h"
#include "uo_toolbar.h"
#include "window/window.h"

class w_toolbar : public vt::Window {
  public:
    uo_pfc_splitbar* st_spliter_m;
    vt::DataWindow* dw_2;
    vt::DataWindow* dw_1;
    vt::uo_pfc_statusbar* uo_statusbar_driver;
    vt::uo_toolbar* uo_toolbar_driver;

    vt::Owned<nvo_supermenu_class> inv_supermenu;

    w_toolbar();

    // Shows a text in the first status panel.
    void wf_setmicrohelp(const std::string& as_help);
};
