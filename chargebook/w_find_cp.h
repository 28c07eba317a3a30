// w_find_cp "查询产品": the vehicle finder of the older fee registration. Not modal: it stays open beside
// the form w_feiyong_dengji, and OK writes the picked plate and owner into the form's current fee record.
// Its list shows no horizontal scroll bar.
#pragma once

#include "w_vehicle_finder.h"

class w_find_cp : public w_vehicle_finder {
  public:
    w_find_cp();
};
