// w_dueroll_year_add " 按车牌号生成应缴服务费": the yearly plan entry window. One vehicle's yearly total per
// fixed fee type, proposed from its 管理费金额 or its live plan, edited and saved for the chosen year
// (dueroll's schedule_window under the yearly plan).
#pragma once

#include "schedule_window.h"

class w_dueroll_year_add : public schedule_window {
  public:
    w_dueroll_year_add();
};
