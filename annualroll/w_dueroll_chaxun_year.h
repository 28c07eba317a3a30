// w_dueroll_chaxun_year " 车辆应缴服务费查询": the yearly plan query window. One vehicle's yearly total per
// fixed fee type, shown only (dueroll's schedule_window under the yearly plan).
#pragma once

#include "schedule_window.h"

class w_dueroll_chaxun_year : public schedule_window {
  public:
    w_dueroll_chaxun_year();
};
