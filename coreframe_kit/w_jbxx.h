// w_jbxx: the modal list-edit window: one editable grid bound to sqlca and filled at opening, buttons and
// Ctrl keys to insert, delete, save and close, Enter moving to the next column, and a question before a
// close that would lose changes. A descendant sets the grid's data object and may replace ue_insert,
// ue_delete, ue_save and the button scripts.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "w_public.h"

class w_jbxx : public w_public {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_4;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::StaticText* st_1;

    w_jbxx();

  private:
    // The Ctrl keys of the window and the grid: 1 when the key was one of them.
    long ctrlKey(long long key, long long flags);
};
