/*
 * Keeps the w_find_cp_accecs finder and varies only where the picked row goes: a
 * handover_opener_row names the target window, its grid and the column pairs. The public
 * constructor fixes these for the registration form and delegates to the protected one, through
 * which a derived finder passes its own.
 */
#include "w_find_cp_anjie_dengji.h"

// The first name of a pair is the form's column, the second the finder's: 车主地址 of the vehicle
// lands in 地址.
w_find_cp_anjie_dengji::w_find_cp_anjie_dengji()
    : w_find_cp_anjie_dengji("w_find_cp_anjie_dengji",
                             std::make_unique<handover_opener_row>(
                                 "w_car_anjie_guanli_dengji", "dw_1",
                                 std::vector<std::pair<std::string, std::string>>{{"车牌号", "车牌号码"},
                                                                                  {"车主姓名", "车主姓名"},
                                                                                  {"地址", "车主地址"},
                                                                                  {"身份证号码", "身份证号"},
                                                                                  {"固定电话", "联系电话"},
                                                                                  {"手机号码", "电话号码2"},
                                                                                  {"厂牌类型", "厂牌类型"},
                                                                                  {"发动机号", "发动机号"},
                                                                                  {"车架号", "车架号"}})) {}

// Ownership of the handover moves on to the base, so the parameter is empty afterwards.
w_find_cp_anjie_dengji::w_find_cp_anjie_dengji(const char* className,
                                               std::unique_ptr<finder_handover> handover)
    : w_find_cp_accecs(className, std::move(handover)) {}
