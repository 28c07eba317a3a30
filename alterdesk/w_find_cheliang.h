// w_find_cheliang "查询产品": the vehicle finder of the plate change form. Not modal: OK writes the picked
// vehicle's plate into the form's current change record as the plate to be replaced.
#pragma once

#include "w_vehicle_finder.h"

class w_find_cheliang : public w_vehicle_finder {
  public:
    w_find_cheliang();
};
