/*
 * Describes the yearly plan query and passes it to the shared schedule window. Entry is off and no
 * card is named, unlike in w_dueroll_year_add.
 */
#include "w_dueroll_chaxun_year.h"

#include "yearly_dues.h"

namespace {

const schedule_window_kind kQuery{
    .className = "w_dueroll_chaxun_year",
    .title = " 车辆应缴服务费查询",
    .heading = "车辆应缴服务费查询",
    .plateLabel = "车牌号码:",
    .plateTitleFixed = false,
    .plateNotFound = "车辆库中没有该车号的记录,请核实!",
    .note = "说明：输入车牌号后回车即可查出车辆应缴服务费",
    .dataObject = "d_dueroll_year_chaxun",
    .entry = false,
    .plan = &kYearlyPlan,
    .updateObject = "d_dueroll_update",
    .width = 4763,
    .height = 2772,
};

}  // namespace

w_dueroll_chaxun_year::w_dueroll_chaxun_year() : schedule_window(kQuery) {}
