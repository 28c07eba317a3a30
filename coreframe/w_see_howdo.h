// w_see_howdo: the operation log in one grid, and its clearing. A clearing deletes every row and leaves one
// row that says who cleared it, committed together.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_see_howdo : public vt::Window {
  public:
    vt::RectangleControl* r_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::StaticText* st_1;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_关闭;

    w_see_howdo();

    void trimtext() {}
    void update_status() {}
};
