// w_car_vazarad_weitoubao_search "未投保车辆表": the live vehicles of the fleet that hold no valid policy
// of one insured kind at the start of one day. For each vehicle only its latest valid row of the kind
// counts (the highest id, whatever its dates): the vehicle is insured when that row ends after the chosen
// day's 00:00:00. A vehicle without such a row is listed with its archive data only, one whose row has
// ended with that row's kind and dates. The fleet is read when the window opens. Reads only.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "uo_comctl_datetime.h"
#include "window/window.h"

class w_car_vazarad_weitoubao_search : public vt::Window {
  public:
    w_car_vazarad_weitoubao_search();

    vt::DataWindow* dw_1;
    vt::CommandButton* cb_6;  // 打印
    vt::CommandButton* cb_exit;
    vt::CommandButton* cb_7;  // 在结果中查找
    vt::DataWindow* dw_baoxianleixing;
    vt::StaticText* st_7;
    vt::CommandButton* cb_8;  // 提取数据
    uo_comctl_datetime* uo_1;
    vt::DataWindow* dw_2;  // the fleet, never shown
    vt::ProgressBar* hpb_1;

  private:
    void extract();
};
