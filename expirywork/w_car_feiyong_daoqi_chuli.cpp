#include "w_car_feiyong_daoqi_chuli.h"

w_car_feiyong_daoqi_chuli::w_car_feiyong_daoqi_chuli()
    : change_form(Look{"w_car_feiyong_daoqi_chuli",
                       "保险到期处理",
                       2181,
                       1368,
                       "dw_car_baoting_dengji",
                       "table_车辆报停记录表",
                       "报停编号",
                       6,
                       "报停时间",
                       "车辆报停登记",
                       "车辆报停修改",
                       "w_find_baoting",
                       "w_guakao_change_dengji_view",
                       "cb_2",
                       {73, 288, 1902, 640},
                       {37, 256, 1975, 704},
                       {1823, 404, 101, 72},
                       1024,
                       720,
                       0,
                       true}) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { is_报停编号 = is_key; });
}

change_form::Check w_car_feiyong_daoqi_chuli::wf_check(long row, bool add) {
    return wf_check_record(row, add, "挂靠报停编号不能为空，请填写<挂靠报停编号>再登记!.....",
                           "报停时间不能为空，请填写<报停时间>再登记!.....");
}

// The record alone: the vehicle's row is not written.
long w_car_feiyong_daoqi_chuli::wf_register(long, bool) {
    return 0;
}
