// w_user_manage: new operator accounts are typed into one row of the user grid and saved. Opened with
// "new", every save offers to start the next account at once.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "w_parent_base.h"

class w_user_manage : public w_parent_base {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_4;

    w_user_manage();

  private:
    // Empties the grid and gives it one new row.
    long freshRow();
    // Stores the row; a refusal is rolled back and told, the row kept as typed.
    bool saveRow();
};
