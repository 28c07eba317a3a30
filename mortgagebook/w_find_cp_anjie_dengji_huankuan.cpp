/*
 * Hands just the plate and the owner's name to the repayment form, through the protected
 * constructor of the registration form's finder.
 */
#include "w_find_cp_anjie_dengji_huankuan.h"

w_find_cp_anjie_dengji_huankuan::w_find_cp_anjie_dengji_huankuan()
    : w_find_cp_anjie_dengji(
          "w_find_cp_anjie_dengji_huankuan",
          std::make_unique<handover_opener_row>("w_car_anjie_guanli_huankuan_dengji", "dw_1",
                                                std::vector<std::pair<std::string, std::string>>{
                                                    {"车牌号", "车牌号码"}, {"车主姓名", "车主姓名"}})) {}
