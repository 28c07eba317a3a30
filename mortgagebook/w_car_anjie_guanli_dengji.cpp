/*
 * Sets up a numbered_form for mortgage registrations: the constructor hands the base its layout,
 * table, number column, window names and messages, and the one override decides what follows a
 * save.
 */
#include "w_car_anjie_guanli_dengji.h"

// The designated initializers must keep the order in which the base declares its fields, as C++
// demands. The finder and list are given as strings, so the compiler does not notice one that
// matches no registered window.
w_car_anjie_guanli_dengji::w_car_anjie_guanli_dengji()
    : numbered_form(Look{{.className = "w_car_anjie_guanli_dengji",
                          .title = "车辆按揭登记录入",
                          .width = 3525,
                          .height = 1800,
                          .dataObject = "dw_car_anjie_dengji",
                          .table = "Tab_车辆按揭登记",
                          .numberColumn = "编号",
                          .finder = "w_find_cp_anjie_dengji",
                          .list = "w_car_anjie_guanli_dengji_view",
                          .addCaption = kAddCaption,
                          .modifyCaption = kModifyCaption,
                          .pick = {2121, 288, 110, 96},
                          .grid = {73, 288, 3365, 1216},
                          .frame = {37, 224, 3438, 1312},
                          .banner = {1243, 0, 2267, 160},
                          .lineY = 160,
                          .lineHeight = 64,
                          .saveX = 1646,
                          .leaveX = 2011,
                          .buttonsY = 1568},
                         "车牌号",
                         "车牌号不能为空，请填写<车牌号>再登记!.....",
                         "车牌号码不能为空，请填写<车辆牌号>再登记!.....",
                         "编号不能为空！",
                         "<编号>数据重复，请重新输入!....."}) {
    // st_3 belongs to the base, so its text can be set only after the base constructor has run.
    st_3->setText("车辆按揭登记");
}

// The form is cleared for the next registration; in add mode it gets a proposed number again.
void w_car_anjie_guanli_dengji::wf_saved() {
    wf_fresh_row(addMode());
}
