// w_car_feiyong_daoqi_chuli: a second lay-up form, under the window title "保险到期处理". It registers a
// lay-up, or corrects one opened by its number, as the lay-up form does in a window of its own; its save
// writes the lay-up record alone and leaves the vehicle's state as it is. The lay-up finder delivers its
// plate to this form when it stands over it.
#pragma once

#include "w_car_baoting_dengji.h"

class w_car_feiyong_daoqi_chuli : public w_car_baoting_dengji {
  public:
    w_car_feiyong_daoqi_chuli();
};
