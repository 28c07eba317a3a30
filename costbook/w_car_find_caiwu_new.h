// w_car_find_caiwu_new "查询车牌号": the vehicle finder of the fee bill editors. It stays open beside the
// (modal) editor that opened it, and OK writes the chosen vehicle into that editor's header: plate, owner,
// vehicle type, mobile number, area, identity card, address and registration number (as the bill's
// 档案号), and the vehicle's running arrears into the text beside "欠款合计：". Opened from anywhere else it
// fills the open fee bill editor w_cheliang_feiyong_dengji_new; with none open OK writes nothing. It opens
// on the whole list with its search box empty, whatever plate the bill holds.
#pragma once

#include "w_vehicle_finder.h"

class w_car_find_caiwu_new : public w_vehicle_finder {
  public:
    w_car_find_caiwu_new();
};
