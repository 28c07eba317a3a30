// w_parent_base: the base of the small modal administration dialogs (user accounts, backup, restore,
// data clearing). A banner with a heading label and a picture kept at the right edge, a separator, a
// content frame, a save button that F5 presses and a cancel button that closes the dialog as Esc does,
// and a hidden print data window. Descendants give st_3 their heading and cb_3 its clicked script.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "window/window.h"

class w_parent_base : public vt::Window {
  public:
    vt::DataWindow* dw_print;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_4;
    vt::RectangleControl* r_1;

    int ii_j = 0;
    std::vector<str_czygl> istr_czylist;

    w_parent_base();

    // The code with its EAN-13 check digit: the first twelve characters (non-digits count as 0) and the
    // digit that makes 3 x the even positions + the odd positions a multiple of 10. Null for null.
    static std::optional<std::string> check_digit(const std::optional<std::string>& barcode);
    void wf_change_kl2() {}
    void wf_change_kl1() {}
};
