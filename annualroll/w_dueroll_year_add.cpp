/*
 * Describes the yearly plan entry and passes it to the shared schedule window. Entry is on, a card
 * is named, and the height is left to the member's default.
 */
#include "w_dueroll_year_add.h"

#include "yearly_dues.h"

namespace {

const schedule_window_kind kEntry{
    .className = "w_dueroll_year_add",
    .title = " 按车牌号生成应缴服务费",
    .heading = "按车牌号生成应缴服务费",
    .plateLabel = "车号尾数:",
    .plateTitleFixed = true,
    .plateNotFound = "挂靠登记中没有该车牌号的记录,请核实!",
    .note = nullptr,
    .dataObject = "d_dueroll_year_luru",
    .entry = true,
    .plan = &kYearlyPlan,
    .card = "dw_car_gkdj_info_feiyong_year_search",
    .updateObject = "d_dueroll_year_update",
    .width = 4763,
};

}  // namespace

w_dueroll_year_add::w_dueroll_year_add() : schedule_window(kEntry) {}
