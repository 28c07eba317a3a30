// w_vazarad_erbao_zuofei "季度检作废": voids a maintenance record, or takes the void back, by its number.
// The list (display only) shows the handled records that are live or void, as the radio buttons choose;
// a click on a row copies its number into the box.
//
// Each action is one unit of work: a number that is empty or not a number gets the window's prompt, and an
// update that changes no row is a failure. Messages come after the commit; the list is then read again for
// the radio button that is checked, which after a restore is "未作废" again.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_vazarad_erbao_zuofei : public vt::Window {
  public:
    w_vazarad_erbao_zuofei();

    vt::StaticText* st_1;
    vt::RadioButton* rb_1;  // 未作废
    vt::RadioButton* rb_2;  // 已作废
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_id;
    vt::CommandButton* cb_1;   // 作废
    vt::CommandButton* cb_2;   // 取消作废
    vt::CommandButton* cb_4;   // 查找
    vt::CommandButton* cb_22;  // 退出
    vt::DataWindow* dw_1;

  private:
    void voidMode(bool voidList);
    void setVoid(int flag);
};
