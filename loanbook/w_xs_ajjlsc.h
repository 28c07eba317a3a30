// w_xs_ajjlsc: "还款记录生成", the dialog that asks for the first month of repayment and the repayment day
// of each month before a schedule is generated. It closes with "yyyymm" + the day in two digits ("31" for
// 月末), or with "" when cancelled.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "uo_cmd_pic.h"
#include "wroot_sheet.h"

class w_xs_ajjlsc : public wroot_sheet {
  public:
    w_xs_ajjlsc();

    vt::DataWindow* dw_1;
    uo_cmd_pic* pb_1;  // 确定
    uo_cmd_pic* pb_2;  // 退出
};
