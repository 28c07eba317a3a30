#include "w_car_anjie_guanli_dengji.h"

w_car_anjie_guanli_dengji::w_car_anjie_guanli_dengji()
    : numbered_form(Look{"w_car_anjie_guanli_dengji",
                         "车辆按揭登记录入",
                         "dw_car_anjie_dengji",
                         "Tab_车辆按揭登记",
                         "编号",
                         "车牌号",
                         "w_find_cp_anjie_dengji",
                         "w_car_anjie_guanli_dengji_view",
                         kAddCaption,
                         kModifyCaption,
                         3525,
                         1800,
                         {2121, 288, 110, 96},
                         {73, 288, 3365, 1216},
                         {37, 224, 3438, 1312},
                         {1243, 0, 2267, 160},
                         160,
                         64,
                         1646,
                         2011,
                         1568,
                         "车牌号不能为空，请填写<车牌号>再登记!.....",
                         "车牌号码不能为空，请填写<车辆牌号>再登记!.....",
                         "编号不能为空！",
                         "<编号>数据重复，请重新输入!....."}) {
    st_3->setText("车辆按揭登记");
}

// The form is cleared for the next registration; in add mode it gets a proposed number again.
void w_car_anjie_guanli_dengji::wf_saved() {
    wf_fresh_row(addMode());
}
