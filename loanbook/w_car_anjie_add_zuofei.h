// w_car_anjie_add_zuofei: "作废按揭单号": voids the loan contracts of a typed contract number, takes the
// voiding back, and deletes a voided contract together with its repayment schedule. The list shows the
// live or the voided contracts as the radio buttons choose, and is filtered, printed and exported. Each
// action is one transaction that reads the state it acts on, and its message follows the commit.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_car_anjie_add_zuofei : public vt::Window {
  public:
    w_car_anjie_add_zuofei();

    vt::SingleLineEdit* sle_baoxiandanhao;
    vt::CommandButton* cb_1;  // 作废
    vt::CommandButton* cb_3;  // 取消作废
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_5;     // filter
    vt::CommandButton* cb_查询;  // delete
    vt::CommandButton* cb_保存;  // print
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;
    vt::StaticText* st_1;
    vt::StaticText* st_2;
    vt::RadioButton* rb_1;  // 未作废
    vt::RadioButton* rb_2;  // 已作废

    void wf_void(bool voiding);
    void wf_delete();
    // Retrieves the list for the radio button that is selected.
    void wf_reload();
};
