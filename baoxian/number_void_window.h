// number_void_window: the windows that void rows by a typed number, and take the void back, every row of
// the number in the window's scope changing together. Around that they list the valid or the void rows
// of that scope (display only), delete a void row after a question, filter, print and export the list.
//
// Each action is one unit of work that reads the state it tests: an empty number or one without a row
// in the state the action needs gets the window's not-found text, and an update that changes no row is a
// failure. Messages come after the commit; the list is then read again for the radio button that is
// checked.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

struct NumberVoid {
    const char* className;
    const char* title;
    const char* banner;
    const char* dataObject;
    const char* table;  // the rows carry the number in baoxiandanhao and the flag in bz_zuofei
    const char* scope;  // a further condition on the rows the window lists and changes, or ""
    // An un-void is refused while the number has a valid row (a number may be given again once void).
    bool refuseRevive;
    // The delete's refusal while the valid rows are shown, or null to judge the row's own flag only.
    const char* liveViewDeleteRefusal;
};

class number_void_window : public vt::Window {
  public:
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

  protected:
    explicit number_void_window(const NumberVoid& settings);

  private:
    // Sets the void flag of every row of the entered number to `flag`.
    void setVoid(int flag);
    void reload();
    void deleteCurrentRow();

    NumberVoid settings_;
};
