// w_car_find_feiyong_new "查询车牌号": the modal vehicle finder of the collection, arrears, loan and
// fixed-dues windows. The opener fills popwindowreturn (leixing, inputvalue, an empty outputvalue) and
// opens it; the finder opens on its search of inputvalue by plate ("车号尾数") or owner ("车主姓名"), any
// other kind shows them all, and OK answers the picked vehicle's id in outputvalue. Cancel and the close
// box leave outputvalue as the opener set it.
#pragma once

#include "w_vehicle_finder.h"

class w_car_find_feiyong_new : public w_vehicle_finder {
  public:
    w_car_find_feiyong_new();

  protected:
    Preset of_preset() override;
};
