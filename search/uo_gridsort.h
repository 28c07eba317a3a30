// uo_gridsort (also reached as u_vst_dw): a data-window control that sorts its grid by the column whose
// header text the user clicks. The header text looks pressed while the button is down; on release over
// the same header text (or its arrow) the grid is sorted by that column, ascending first and the other way
// round on each further click of the same header, and a blue arrow (Webdings "5" up, "6" down) named
// <column>_t_zub is drawn at the header text's left end. The release always raises the header text again.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class uo_gridsort : public vt::DataWindow {
  public:
    uo_gridsort();

    std::string i_str_oldcolumn;  // column of the last completed sort
    std::string i_str_newcolumn;  // column whose header text is pressed
    std::string i_str_arrowname;  // the arrow now in the header band
    std::string i_str_sort = "A";
    std::string i_str_flag = "0";  // "1" while a header text is pressed
};
