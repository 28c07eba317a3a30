// w_car_vazarad_add_zuofei "作废保险单": voids a policy, or takes the void back, by its number: every row of
// the number changes together. Around that it lists the valid or the void policy rows (display only),
// deletes a void row after a question, filters, prints and exports the list.
//
// Each action is one unit of work that reads the state it tests: an empty number or one without a row
// in the state the action needs gets the window's not-found text, an un-void of a number that already has
// a valid policy is refused the same way, and an update that changes no row is a failure. Messages come
// after the commit; the list is then read again for the radio button that is checked.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_car_vazarad_add_zuofei : public vt::Window {
  public:
    w_car_vazarad_add_zuofei();

    vt::CommandButton* cb_excel;   // cb_导入excel
    vt::CommandButton* cb_exit;    // cb_退出
    vt::CommandButton* cb_print;   // cb_保存
    vt::CommandButton* cb_delete;  // cb_查询
    vt::CommandButton* cb_5;       // filter
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 作废
    vt::StaticText* st_1;
    vt::RadioButton* rb_1;  // 未作废
    vt::RadioButton* rb_2;  // 已作废
    vt::StaticText* st_2;
    vt::CommandButton* cb_3;  // 取消作废
    vt::SingleLineEdit* sle_baoxiandanhao;

  private:
    // Sets the void flag of every row of the entered number to `flag`.
    void setVoid(int flag);
    void reload();
    void deleteCurrentRow();
    void filterList();
    void printList();
    void exportList();
};
