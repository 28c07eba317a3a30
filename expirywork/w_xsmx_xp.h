// w_xsmx_xp: the sales ticket query. The clerk types a ticket number (up to 21 letters or digits), the
// query lists the ticket's lines, and the print hands a copy of them, headed by the number in the input, to
// the print preview. Esc, F4 and F5 act as the exit, query and print buttons wherever the focus is, Page
// Down and Page Up page through the lines, Enter on a button presses it and then moves on like Tab. The
// grid follows the window's size and the buttons keep to its right edge.
#pragma once

#include <optional>

#include "dwcontrol/datawindow_control.h"
#include "window/resize.h"
#include "window/window.h"

class w_xsmx_xp : public vt::Window {
  public:
    w_xsmx_xp();

    vt::DataWindow* dw_print;  // the copy handed to the preview
    vt::EditMask* em_1;
    vt::StaticText* st_1;
    vt::CommandButton* cb_3;  // print
    vt::CommandButton* cb_2;  // exit
    vt::CommandButton* cb_1;  // query
    vt::DataWindow* dw_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::RectangleControl* r_1;

    vt::Owned<vt::pfc_n_cst_resize> inv_resize;

    // Starts (true) or stops (false) the resize service: 1 when it changed, 0 when it already was so,
    // -1 for a null switch.
    int of_setresize(std::optional<bool> ab_switch);

    void wf_query();
    void wf_print();

  private:
    // Scrolls dw_1 by `step` rows and shows the current row selected.
    void scrollRows(int step);
};
