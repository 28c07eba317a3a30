// diglog_frame: the one frame of the report dialogs, with or without a date range. A banner (grey band,
// bitmap at the right edge, bold title, rule), the result grid dw_1 and the query, print and exit buttons
// at the bottom right, with Esc, F4, F5, Page Down, Page Up and Enter working wherever the focus is; a
// click on a row selects that row alone. The grid grows with the window and the buttons keep to the
// bottom-right corner.
//
// The frame has no query or print of its own: F4 and F5 press the buttons, whose clicks the reports
// script. w_diglog adds the date-range picker above the grid; w_diglog2_parent is the frame as it stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pfc_picture_command_button.h"
#include "uo_gridsort.h"
#include "window/resize.h"
#include "window/window.h"

class diglog_frame : public vt::Window {
  public:
    diglog_frame();

    pfc_picture_command_button* uo_cb_2;  // exit
    pfc_picture_command_button* uo_cb_3;  // print
    pfc_picture_command_button* uo_cb_1;  // query
    uo_gridsort* dw_1;
    vt::StaticText* st_3;       // banner title
    vt::Picture* p_1;           // banner bitmap
    vt::GroupBox* gb_2;         // rule under the banner
    vt::RectangleControl* r_1;  // banner band

    vt::Owned<vt::pfc_n_cst_resize> inv_resize;

    // Starts (true) or stops (false) the resize service: 1 when it changed, 0 when it already was so,
    // -1 for a null switch.
    int of_setresize(std::optional<bool> ab_switch);

    // The reports' retrieve: the progress window "正在统计数据..." while dw_1 is bound to sqlca and read
    // with `args`, then "无此范围统计数据！" when no row came (a read the database refuses is told by its
    // error report alone). Answers the retrieve's result.
    long of_retrieve(const std::vector<vt::Value>& args);

  protected:
    // Hands the dialog keys pressed in `control` (a control a report adds) to the window.
    void of_pass_keys(vt::Control& control);

    // On a resize the grey band r_1 stretches to 100 units under the bitmap's left part (false, the
    // date-range dialogs) or moves to 100 units right of the bitmap's left edge, keeping its width (true).
    bool bandFollowsPicture_ = false;

  private:
    bool readFailed_ = false;  // the last read was refused by the database
};
