#include "w_car_baoting_dengji.h"

#include "sql/transaction.h"

w_car_baoting_dengji::w_car_baoting_dengji()
    : w_car_baoting_dengji(Look{{.className = "w_car_baoting_dengji",
                                 .title = "车辆报停登记",
                                 .width = 2062,
                                 .height = 1208,
                                 .dataObject = "dw_car_baoting_dengji_new",
                                 .list = "w_car_baoting_dengji_view",
                                 .pick = {1865, 300, 101, 72},
                                 .grid = {73, 288, 1902, 608},
                                 .frame = {37, 256, 1975, 672},
                                 .saveX = 1061,
                                 .buttonsY = 960,
                                 .enterToFirst = 15},
                                "报停时间",
                                false},
                           true) {}

change_form::Look w_car_baoting_dengji::layup(Look look) {
    look.table = "table_车辆报停记录表";
    look.numberColumn = "报停编号";
    look.numberWidth = 6;
    look.addCaption = "车辆报停登记";
    look.modifyCaption = "车辆报停修改";
    look.finder = "w_find_baoting";
    look.leaveName = "cb_2";
    look.vehicleFixedOnModify = true;
    return look;
}

w_car_baoting_dengji::w_car_baoting_dengji(Look look, bool marksVehicle)
    : change_form(layup(look)), marksVehicle_(marksVehicle) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { is_报停编号 = is_key; });
}

change_form::Check w_car_baoting_dengji::wf_check(long row, bool add) {
    if (const Check plate = wf_check_plate(row); plate != Check::Passed) return plate;
    // A cancelled vehicle (状态 0) is out of the company: it cannot be laid up.
    if (add) {
        int32_t cancelled = 0;
        if (vt::sqlca().selectInto(
                "select count(*) from table_车辆登记表 where 车牌号码 = :plate and 状态 = '0'",
                {dw_1->getItem(row, "车牌号")}, {&cancelled}) != 0)
            return Check::Failed;
        if (cancelled > 0) {
            refuse("车牌号", "该车已经注销，不能报停，请确定该车已经在挂靠登记中正常经营!.....");
            return Check::Refused;
        }
    }
    return wf_check_record(row, add, "挂靠报停编号不能为空，请填写<挂靠报停编号>再登记!.....",
                           "报停时间不能为空，请填写<报停时间>再登记!.....");
}

long w_car_baoting_dengji::wf_register(long row, bool add) {
    if (!add || !marksVehicle_) return 0;
    return vt::sqlca().execute("update table_车辆登记表 set 车辆状态 = '已报停' where 车牌号码 = :plate",
                               {dw_1->getItem(row, "车牌号")}) == 0
               ? 0
               : -1;
}
