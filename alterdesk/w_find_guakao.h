// w_find_guakao "查询产品": the vehicle finder of the cancellation form. Not modal: OK writes the picked
// vehicle's plate into the form's current cancellation record. Its list shows no horizontal scroll bar.
#pragma once

#include "w_vehicle_finder.h"

class w_find_guakao : public w_vehicle_finder {
  public:
    w_find_guakao();
};
