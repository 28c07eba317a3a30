// w_vazarad_shigu_baoan_weijiesuan "车主待结算清单": the live accident cases whose compensation has come
// back from the insurer and is not yet paid out to the owner. Reads only, once, when it opens.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_weijiesuan : public vt::Window {
  public:
    w_vazarad_shigu_baoan_weijiesuan();

    vt::StaticText* st_7;
    vt::StaticText* st_1;
    vt::DataWindow* dw_1;
    pfc_picture_command_button* cb_exit;
};
