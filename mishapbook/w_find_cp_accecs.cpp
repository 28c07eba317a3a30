#include "w_find_cp_accecs.h"

w_find_cp_accecs::w_find_cp_accecs()
    : w_find_cp_accecs("w_find_cp_accecs",
                       std::make_unique<handover_opener_row>(
                           "w_shigu_dengji", "dw_1",
                           std::vector<std::pair<std::string, std::string>>{{"车辆牌号", "车牌号码"},
                                                                            {"司机姓名", "司机姓名"},
                                                                            {"准驾车型", "准驾车型"},
                                                                            {"保险公司", "保险公司"},
                                                                            {"车架号", "车架号"},
                                                                            {"发动机号", "发动机号"},
                                                                            {"投保险种", "投保险种"}})) {}

w_find_cp_accecs::w_find_cp_accecs(const char* className, std::unique_ptr<finder_handover> handover,
                                   const char* list)
    : w_vehicle_finder(std::move(handover)) {
    setClassName(className);
    setTitle("查询车辆");
    resize(2190, 1760);
    dw_1->setDataObject(list);
    dw_1->setScrollBars(true, false);
    cb_1->captionalign = uo_commandbutton::align_right;
}
