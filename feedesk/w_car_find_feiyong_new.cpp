#include "w_car_find_feiyong_new.h"

#include "host_globals.h"

w_car_find_feiyong_new::w_car_find_feiyong_new()
    : w_vehicle_finder(std::make_unique<handover_popwindowreturn>()) {
    setClassName("w_car_find_feiyong_new");
    setWindowType(vt::WindowType::Response);
    setTitle("查询车牌号");
    resize(2194, 1776);
    setMinBox(false);
    setMaxBox(false);
}

w_vehicle_finder::Preset w_car_find_feiyong_new::of_preset() {
    // "其它" searches nothing: the whole list, as the open reads it after its preset.
    return {popwindowreturn.leixing, popwindowreturn.inputvalue};
}
