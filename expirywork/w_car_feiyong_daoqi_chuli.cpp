/*
 * Adds no behaviour of its own: the constructor hands the inherited lay-up form its names, layout
 * and flags, and everything else runs in the base class.
 */
#include "w_car_feiyong_daoqi_chuli.h"

// The form works on the lay-up data object dw_car_baoting_dengji, whatever the title says, so a
// change to that object's columns reaches this window too.
w_car_feiyong_daoqi_chuli::w_car_feiyong_daoqi_chuli()
    : w_car_baoting_dengji(Look{{.className = "w_car_feiyong_daoqi_chuli",
                                 .title = "保险到期处理",
                                 .width = 2181,
                                 .height = 1368,
                                 .dataObject = "dw_car_baoting_dengji",
                                 .list = "w_guakao_change_dengji_view",
                                 .pick = {1823, 404, 101, 72},
                                 .grid = {73, 288, 1902, 640},
                                 .frame = {37, 256, 1975, 704},
                                 .saveX = 720,
                                 .buttonsY = 1024},
                                "报停时间",
                                true,
                                false},
                           false) {}
