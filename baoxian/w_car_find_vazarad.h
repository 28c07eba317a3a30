// w_car_find_vazarad "查询车牌号": the modal vehicle finder of the insurance windows (also opened as
// w_car_find_vazarad_erbao). It is the fee windows' finder under its own class name: the opener fills
// popwindowreturn (leixing "车号尾数" or "车主姓名", inputvalue, an empty outputvalue), the finder
// pre-selects the vehicles whose plate or owner contains inputvalue and OK answers the vehicle's id.
#pragma once

#include "w_car_find_feiyong_new.h"

class w_car_find_vazarad : public w_car_find_feiyong_new {
  public:
    w_car_find_vazarad();
};
