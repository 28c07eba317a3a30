/*
 * Sets up the shared vehicle finder for dw_1 of w_guakao_change_dengji, with the plate as its one
 * column pair.
 */
#include "w_find_guakao.h"

w_find_guakao::w_find_guakao()
    : w_vehicle_finder(std::make_unique<handover_opener_row>(
          "w_guakao_change_dengji", "dw_1",
          std::vector<std::pair<std::string, std::string>>{{"车牌号", "车牌号码"}})) {
    setClassName("w_find_guakao");
    setTitle("查询产品");
    resize(2190, 1760);
    dw_1->setScrollBars(true, false);
}
