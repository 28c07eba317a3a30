// w_find_chezhu "查询产品": the vehicle finder of the owner transfer form. Not modal: OK writes the picked
// vehicle's plate, owner, identity card, mobile phone, frame and engine numbers into the form's current
// transfer record, as its plate and previous owner.
#pragma once

#include "w_vehicle_finder.h"

class w_find_chezhu : public w_vehicle_finder {
  public:
    w_find_chezhu();
};
