#include "w_car_feiyong_daoqi_chuli.h"

w_car_feiyong_daoqi_chuli::w_car_feiyong_daoqi_chuli()
    : w_car_baoting_dengji(LayupLook{.className = "w_car_feiyong_daoqi_chuli",
                                     .title = "保险到期处理",
                                     .width = 2181,
                                     .height = 1368,
                                     .dataObject = "dw_car_baoting_dengji",
                                     .list = "w_guakao_change_dengji_view",
                                     .form = {73, 288, 1902, 640},
                                     .frame = {37, 256, 1975, 704},
                                     .pick = {1823, 404, 101, 72},
                                     .buttonsY = 1024,
                                     .buttonsX = 720,
                                     .enterToFirst = 0,
                                     .timeEditableOnModify = true,
                                     .proposesOperator = false},
                           false) {}
