#include "w_car_baoting_dengji.h"

#include "sql/transaction.h"

w_car_baoting_dengji::w_car_baoting_dengji()
    : change_form(Look{"w_car_baoting_dengji",
                       "车辆报停登记",
                       2062,
                       1208,
                       "dw_car_baoting_dengji_new",
                       "table_车辆报停记录表",
                       "报停编号",
                       6,
                       "报停时间",
                       "车辆报停登记",
                       "车辆报停修改",
                       "w_find_baoting",
                       "w_car_baoting_dengji_view",
                       "cb_2",
                       {73, 288, 1902, 608},
                       {37, 256, 1975, 672},
                       {1865, 300, 101, 72},
                       960,
                       1061,
                       15,
                       false}) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { is_报停编号 = is_key; });
}

change_form::Check w_car_baoting_dengji::wf_check(long row, bool add) {
    return wf_check_record(row, add, "挂靠报停编号不能为空，请填写<挂靠报停编号>再登记!.....",
                           "报停时间不能为空，请填写<报停时间>再登记!.....");
}

long w_car_baoting_dengji::wf_register(long row, bool add) {
    if (!add) return 0;
    return vt::sqlca().execute("update table_车辆登记表 set 车辆状态 = '已报停' where 车牌号码 = :plate",
                               {dw_1->getItem(row, "车牌号")}) == 0
               ? 0
               : -1;
}
