/*
 * Configures the shared vehicle finder: the first pair joins the form's plate column to 车牌号码, the
 * list column that the plate search filters.
 */
#include "w_find_cp.h"

w_find_cp::w_find_cp()
    : w_vehicle_finder(
          std::make_unique<handover_opener_row>("w_feiyong_dengji", "dw_1",
                                                std::vector<std::pair<std::string, std::string>>{
                                                    {"车牌号", "车牌号码"}, {"车主姓名", "车主姓名"}})) {
    // The base constructor has already set its own class name, so this call has to follow it.
    setClassName("w_find_cp");
    setTitle("查询产品");
    resize(2190, 1760);
    dw_1->setScrollBars(true, false);
}
