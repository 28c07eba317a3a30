// w_vazarad_shigu_baoan_add_zuofei "作废车辆出险报案单": voids, and takes the void back, the open accident
// cases of a policy number (reported, compensation not yet received, not settled): the cases the window
// lists. Paid or settled cases of the number are never touched. A void case of the list can be deleted.
#pragma once

#include "policy_number_void.h"

class w_vazarad_shigu_baoan_add_zuofei : public policy_number_void {
  public:
    w_vazarad_shigu_baoan_add_zuofei();
};
