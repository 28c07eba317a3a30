#include "w_find_cp_accecs_lipei.h"

w_find_cp_accecs_lipei::w_find_cp_accecs_lipei()
    : w_find_cp_accecs("w_find_cp_accecs_lipei",
                       std::make_unique<handover_opener_row>(
                           "w_shigu_dengjilipei", "dw_1",
                           std::vector<std::pair<std::string, std::string>>{
                               {"车牌号", "车牌号码"}, {"车主姓名", "车主姓名"}, {"保险公司", "保险公司"}}),
                       "dw_cheliang_access_list_lipei") {}
