/*
 * Sets up the shared vehicle finder for dw_1 of w_chezhu_change_dengji with six column pairs. Each
 * pair names the form's column first and the finder's column second, so 电话号码2 of the picked
 * vehicle lands in 原车主电话号码.
 */
#include "w_find_chezhu.h"

w_find_chezhu::w_find_chezhu()
    : w_vehicle_finder(std::make_unique<handover_opener_row>(
          "w_chezhu_change_dengji", "dw_1",
          std::vector<std::pair<std::string, std::string>>{{"车牌号", "车牌号码"},
                                                           {"原车主", "车主姓名"},
                                                           {"原车主身份证", "身份证号"},
                                                           {"原车主电话号码", "电话号码2"},
                                                           {"车架号", "车架号"},
                                                           {"车辆发动机号", "发动机号"}})) {
    setClassName("w_find_chezhu");
    setTitle("查询产品");
    resize(2190, 1760);
}
