// w_dueroll_add: the schedule entry window: one vehicle's monthly dues of a year, edited and saved
// (schedule_window.h).
#pragma once

#include "schedule_window.h"

class w_dueroll_add : public schedule_window {
  public:
    w_dueroll_add();
};
