// w_dwselectcode: the pop-up in which the user picks a code for one cell from the rows of the cell's
// drop-down. Opened as a response window with a u_ncs_dwselectcodeattrib (record mode) or with the text
// "[dataobject=..][valuecolumn=..][value=..]" (string mode). Closes with the code as its text result, with
// -1 / -2 / -3 when it cannot set itself up, or with no result when the user cancels.
#pragma once

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_dwselectcode : public vt::Window {
  public:
    vt::SingleLineEdit* sle_curr;
    vt::CommandButton* cb_query;
    vt::CommandButton* cb_cancel;
    vt::CommandButton* cb_ok;
    vt::DataWindow* dw_source;
    vt::DropDownListBox* ddlb_col;
    vt::StaticText* st_1;
    vt::StaticText* st_2;
    vt::StaticText* st_3;
    vt::StaticText* st_value;

    std::string is_valuecol;
    std::vector<std::string> is_cols;
    int ii_currsele = 0;

    w_dwselectcode();

  private:
    void open();
    void query();
    void showRow(long row);
};
