// uo_editfind_dw: the drop-down list of the find box. The text committed in the box (uo_edit) is searched
// as a prefix of one column (is_rcol) of the host's data object, fetching at most il_retrieverow rows (0:
// all); the current row writes its id (is_tableid) and display value (is_return) back into the box. A
// click on a header text sorts by that column, ascending first and then the other way round, with a small
// triangle drawn beside the header text; rows highlight with the usual Ctrl and Shift rules.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "dwcontrol/header_sort.h"
#include "window/window.h"

class uo_editfind;

class uo_editfind_dw : public vt::DataWindow {
  public:
    uo_editfind_dw();

    bool ib_action_on_buttonup = false;
    long il_lastclickedrow = 0;
    std::string is_retrieve;  // the text searched for
    std::string is_tableid;   // the numeric id column
    std::string is_return;    // the column shown in the box
    std::string is_rcol;      // the column searched
    vt::Ref<uo_editfind> uo_edit;
    long il_retrieverow = 20;
    std::string is_ordercol;
    std::string is_sorttype = "D";
    bool ib_rowfocus = false;  // the next change of current row is not written back

    void of_asc(int ai_linepos);
    void of_des(int ai_linepos);
    int wf_shift_highlight(long al_aclickedrow);
    void f_return(long row);

  private:
    void search();
    void clicked(long row, const std::string& object);
    void drawMark(const std::string lines[3]);
};
