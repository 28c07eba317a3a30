// w_car_find_vazarad_baoan "查询车牌号": the vehicle finder of the accident report form. Modal over the
// form that opened it; it lists the vehicles that are not laid up, opens on its search of what a search
// handed over through popwindowreturn (the form clears it before it opens the finder), else on the whole
// list, and OK writes the picked vehicle's plate, owner, insurer and register id into
// the current case row of that form. When the form has gone, or has no row, OK writes nothing and closes.
#pragma once

#include "w_vehicle_finder.h"

class w_car_find_vazarad_baoan : public w_vehicle_finder {
  public:
    w_car_find_vazarad_baoan();

  protected:
    Preset of_preset() override;
};
