// w_xs_ajhkgl_search: "按揭还款管理" without a loan in hand: finds the stored instalments of every loan
// whose code matches what the clerk types (a LIKE pattern), takes payments on them and saves them, and
// exports or prints what it found. Only the payment columns are written.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "uo_cmd_pic.h"
#include "wroot_sheet.h"

class w_xs_ajhkgl_search : public wroot_sheet {
  public:
    w_xs_ajhkgl_search();

    vt::StaticText* st_1;
    vt::SingleLineEdit* sle_1;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 查找
    uo_cmd_pic* pb_2;         // 保存
    uo_cmd_pic* pb_3;         // 退出
    vt::CommandButton* cb_2;  // 导出
    vt::CommandButton* cb_3;  // 打印

    void wf_find();
    void wf_save();
};
