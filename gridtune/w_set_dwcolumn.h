// w_set_dwcolumn: "设置显示内容", the dialog in which the user chooses which columns and computed fields of a
// data window are shown. Opened by class name with the data window control as the object parameter; it
// changes that control's visibility in place on OK and gives nothing back.
#pragma once

#include <map>
#include <string>

#include "u_button.h"
#include "u_set_dwcol_visible.h"
#include "w_center.h"

class w_set_dwcolumn : public w_center {
  public:
    vt::CheckBox* cbx_1;
    u_button* uo_cancel;
    u_button* uo_ok;
    u_set_dwcol_visible* dw_col;
    vt::GroupBox* gb_all;

    w_set_dwcolumn();

  protected:
    vt::Ref<vt::DataWindow> idw_target;

  private:
    // OK: shows or hides on the target the listed objects whose tick the user changed, so that an object
    // left alone keeps its visibility, a visibility expression included.
    void applyTicks();

    std::map<std::string, std::string> openedTicks_;  // colname -> the tick it was listed with
};
