/*
 * Extends numbered_form for repayments with a server date on new records and a printout of stored
 * slips. The overrides plug into the base: wf_prepare adds the date to the columns the base
 * prepares, and wf_opened shows the print button by mode. Printing goes through the hidden
 * dw_print, which reads the database itself and leaves the entry grid dw_1 alone.
 */
#include "w_car_anjie_guanli_huankuan_dengji.h"

#include "f_serverdatetime.h"
#include "gf_dw_printpreview_popup.h"
#include "mortgage_slip.h"
#include "sql/transaction.h"

w_car_anjie_guanli_huankuan_dengji::w_car_anjie_guanli_huankuan_dengji()
    : numbered_form(Look{{.className = "w_car_anjie_guanli_huankuan_dengji",
                          .title = "车辆按揭还款管理",
                          .width = 2583,
                          .height = 1400,
                          .dataObject = "dw_car_anjie_dengji_huankuan",
                          .table = "TAB_车辆按揭还款表",
                          .numberColumn = "编号",
                          .finder = "w_find_cp_anjie_dengji_huankuan",
                          .list = "w_car_anjie_guanli_huankua_dengji_view",
                          .addCaption = kAddCaption,
                          .modifyCaption = kModifyCaption,
                          .pick = {2267, 320, 110, 96},
                          .grid = {73, 288, 2414, 832},
                          .frame = {37, 224, 2487, 928},
                          .banner = {1001, 4, 1888, 200},
                          .lineY = 192,
                          .lineHeight = 32,
                          .saveX = 1243,
                          .leaveX = 1975,
                          .buttonsY = 1184},
                         "车牌号",
                         "车牌号不能为空，请填写<车牌号>再登记!.....",
                         "车牌号码不能为空，请填写<车辆牌号>再登记!.....",
                         "编号不能为空！",
                         "<编号>数据重复，请重新输入!....."}) {
    st_3->setText("车辆按揭还款录入");
    // The button fits the gap before the leave button exactly: 1609 + 366 = 1975, the leaveX given
    // above, so a change of either position or of the width must be matched in the other.
    cb_1 = add<vt::CommandButton>("cb_1", {1609, 1184, 366, 108});
    cb_1->setText("[F6]打印");
    cb_1->setFont("Arial", -9);
    cb_1->setTabOrder(30);
    dw_print = add<vt::DataWindow>("dw_print", {1143, 160, 827, 560});
    dw_print->setVisible(false);
    dw_print->setDataObject("dw_car_anjie_dengji_huankuan_print");
    cb_1->on("clicked", [this](vt::Args&) { wf_print(); });
}

// A new repayment is dated with the server's clock; a clock that cannot be read fails the save.
std::vector<std::pair<std::string, vt::Value>> w_car_anjie_guanli_huankuan_dengji::wf_prepare(long row) {
    // The base's columns are kept and the date is appended to them; dropping this call would lose
    // what the base prepares.
    std::vector<std::pair<std::string, vt::Value>> set = numbered_form::wf_prepare(row);
    std::optional<vt::DateTime> now;
    f_serverdatetime(now);
    // The same value goes into the grid row and the returned list, so the window and the caller
    // agree on the time. Without a time, neither is touched.
    if (now) {
        dw_1->setItem(row, "还款时间", vt::Value(*now));
        set.emplace_back("还款时间", vt::Value(*now));
    }
    return set;
}

void w_car_anjie_guanli_huankuan_dengji::wf_opened(bool addMode) {
    // In add mode the form is opened with an empty key, so there is no plate to print slips for.
    cb_1->setVisible(!addMode);
}

// The slips of the stored repayments of the plate the form was opened with, not of unsaved edits.
void w_car_anjie_guanli_huankuan_dengji::wf_print() {
    dw_print->setTransObject(vt::sqlca());
    // is_编号 carries the plate here, not a record's number, and is the one argument of the
    // retrieve.
    dw_print->retrieve({vt::Value(is_编号)});
    mortgage_slip_company(*dw_print);
    gf_dw_printpreview_popup(dw_print);
}
