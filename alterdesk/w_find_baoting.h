// w_find_baoting "查询产品": the vehicle finder of the lay-up form and of its copy among the expiry
// handling forms. Not modal: OK writes the picked vehicle's plate into the current record of the form that
// opened it (the window it was opened over, else the open lay-up form, else the open copy); with no such
// form left it writes nothing. Laid-up vehicles are not offered. Its list shows no horizontal scroll bar.
#pragma once

#include "w_vehicle_finder.h"

class w_find_baoting : public w_vehicle_finder {
  public:
    w_find_baoting();
};
