// w_diglog: the frame of the date-range report dialogs. A banner (grey band, bitmap at the right edge,
// bold title, rule), the range picker uo_1, the result grid dw_1 and the query, print and exit buttons
// at the bottom right, with Esc, F4, F5, Page Down, Page Up and Enter working wherever the focus is.
//
// A report inherits it, sets its title, the banner text and dw_1's data object, and extends open,
// uo_cb_1's clicked (after the base has brought the picker's end time up to now, it reads the range with
// uo_1.getdatetime and retrieves) and uo_cb_3's clicked (printing). The base itself never retrieves and
// prints nothing. The grid grows with the window and the buttons keep to the bottom-right corner.
#pragma once

#include <optional>

#include "pfc_picture_command_button.h"
#include "uo_date_sec.h"
#include "uo_gridsort.h"
#include "window/resize.h"
#include "window/window.h"

class w_diglog : public vt::Window {
  public:
    w_diglog();

    pfc_picture_command_button* uo_cb_2;  // exit
    pfc_picture_command_button* uo_cb_3;  // print
    pfc_picture_command_button* uo_cb_1;  // query
    uo_date_sec* uo_1;
    uo_gridsort* dw_1;
    vt::StaticText* st_3;       // banner title
    vt::Picture* p_1;           // banner bitmap
    vt::GroupBox* gb_2;         // rule under the banner
    vt::RectangleControl* r_1;  // banner band

    vt::Owned<vt::pfc_n_cst_resize> inv_resize;

    // Starts (true) or stops (false) the resize service: 1 when it changed, 0 when it already was so,
    // -1 for a null switch.
    int of_setresize(std::optional<bool> ab_switch);
};
