/*
 * Sets up the shared vehicle finder to fill 原车牌号 in dw_1 of w_cheliang_change_dengji from the
 * picked vehicle's 车牌号码.
 */
#include "w_find_cheliang.h"

w_find_cheliang::w_find_cheliang()
    : w_vehicle_finder(std::make_unique<handover_opener_row>(
          "w_cheliang_change_dengji", "dw_1",
          std::vector<std::pair<std::string, std::string>>{{"原车牌号", "车牌号码"}})) {
    setClassName("w_find_cheliang");
    setTitle("查询产品");
    resize(2190, 1760);
}
