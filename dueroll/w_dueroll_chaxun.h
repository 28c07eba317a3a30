// w_dueroll_chaxun: the schedule query window: one vehicle's monthly dues, shown only (schedule_window.h).
#pragma once

#include "schedule_window.h"

class w_dueroll_chaxun : public schedule_window {
  public:
    w_dueroll_chaxun();
};
