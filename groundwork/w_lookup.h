// w_lookup: the find dialog of a data window ("查找表格"), a pop-up beside it. The user picks a column by
// its label (the columns and computed fields of the detail band, in object order), types a value and a
// direction; "查找下一个" makes the first match in the range the only selected row and the current row:
//   全部 and 向下  the rows below the current row;   向上  the rows above it, from the top.
// Numbers and decimals match by equality, datetimes by their date, everything else by containing the text.
// The typed text goes into the expression as a literal (never as expression text). The dialog closes
// with the window of its data window.
#pragma once

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "w_public_respone.h"

class w_lookup : public w_public_respone {
  public:
    vt::Ref<vt::DataWindow> idw_parm;
    std::vector<std::string> is_objs;
    std::vector<std::string> is_objs_type;
    int ii_num = 0;
    int ii_mode = 0;

    vt::StaticText* st_1;
    vt::StaticText* st_2;
    vt::DropDownListBox* ddlb_1;
    vt::SingleLineEdit* sle_1;
    vt::GroupBox* gb_1;
    vt::RadioButton* rb_all;
    vt::RadioButton* rb_up;
    vt::RadioButton* rb_down;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_3;

    w_lookup();

    // How a data window asks for its find dialog: opens it on `target`, or, when it is already open, brings
    // it to the front and turns it to `target` unless the user has typed a search text there.
    static w_lookup* openFor(vt::DataWindow* target);

  private:
    // Builds the column list of `target`; false (after telling the user) when it has no rows.
    bool setTarget(vt::DataWindow* target);
    long findNext();
};
