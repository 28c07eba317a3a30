#include "w_dueroll_add.h"

namespace {

const schedule_window_kind kEntry{
    .className = "w_dueroll_add",
    .title = " 按车牌号生成应缴服务费",
    .heading = "按车牌号生成应缴服务费",
    .plateLabel = "车号尾数:",
    .plateTitleFixed = true,
    .plateNotFound = "挂靠登记中没有该车牌号的记录,请核实!",
    .platePart = true,
    .note = "提示: 请输入每月应交费用(0:为该月费用为0,-1为该月某项费用不自动扣)",
    .dataObject = "d_dueroll_luru",
    .entry = true,
    .updateObject = "d_dueroll_update",
};

}  // namespace

w_dueroll_add::w_dueroll_add() : schedule_window(kEntry) {}
