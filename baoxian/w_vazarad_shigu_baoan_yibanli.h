// w_vazarad_shigu_baoan_yibanli "保险公司对帐管理": the clerk ticks the policy rows settled with the
// insurer (未办理 / 已办理 lists), optionally narrowed to the rows insured on one day, and submits the
// ticks in one unit of work. A row is written by its id and the flag it was read with, so a row another
// workstation changed meanwhile fails the submit; a failed submit keeps the ticks for another try. Every way
// out (退出, Esc, the close box) asks the leave question while a tick is unsubmitted; Yes submits.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "uo_comctl_datetime.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_yibanli : public vt::Window {
  public:
    w_vazarad_shigu_baoan_yibanli();

    vt::StaticText* st_1;
    vt::RadioButton* rb_1;  // 未办理
    vt::RadioButton* rb_2;  // 已办理
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 提交数据
    vt::CommandButton* cb_2;  // 退出
    uo_comctl_datetime* uo_1;
    vt::CheckBox* cbx_1;  // 按投保日期过滤

  private:
    // Submits the ticks; answers whether they are stored.
    bool submit();
    // Shows only the rows insured on the day of uo_1 while cbx_1 is ticked; every row otherwise.
    void dateFilter();
};
