// w_car_find_vazarad_baoan "查询车牌号": the vehicle finder of the accident report form. Modal over the
// form that opened it; it lists the vehicles that are not laid up, opens narrowed to the plates or owners
// of the last search handed over through popwindowreturn, and OK writes the picked vehicle's plate,
// owner, insurer and register id into the current case row of that form. When the form has gone, or
// has no row, OK writes nothing and closes.
#pragma once

#include "w_vehicle_finder.h"

class w_car_find_vazarad_baoan : public w_vehicle_finder {
  public:
    w_car_find_vazarad_baoan();

  protected:
    void of_preselect() override;
};
