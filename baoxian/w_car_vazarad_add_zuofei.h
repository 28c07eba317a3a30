// w_car_vazarad_add_zuofei "作废保险单": voids a policy, or takes the void back, by its number: every row of
// the number changes together. An un-void of a number that already has a valid policy is refused with the
// not-found text, so no two valid policies share a number.
#pragma once

#include "policy_number_void.h"

class w_car_vazarad_add_zuofei : public policy_number_void {
  public:
    w_car_vazarad_add_zuofei();
};
