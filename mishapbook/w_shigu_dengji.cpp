#include "w_shigu_dengji.h"

#include "gf_dw_printpreview_popup.h"
#include "sql/transaction.h"

namespace {

constexpr const char* kNoPlate = "车牌号码不能为空，请填写<车辆牌号>再登记!.....";

}  // namespace

w_shigu_dengji::w_shigu_dengji()
    : numbered_form(Look{{.className = "w_shigu_dengji",
                          .title = "车辆事故登记管理",
                          .width = 3800,
                          .height = 1960,
                          .dataObject = "dw_shiguluru",
                          .table = "T_事故登记",
                          .numberColumn = "事故编号",
                          .finder = "w_find_cp_accecs",
                          .list = "w_shigu_dengji_view",
                          .addCaption = kAddCaption,
                          .modifyCaption = kModifyCaption,
                          .pick = {2450, 392, 110, 88},
                          .grid = {73, 352, 3640, 1280},
                          .frame = {37, 224, 3710, 1440},
                          .banner = {1330, 0, 2470, 200},
                          .lineY = 200,
                          .lineHeight = 24,
                          .saveX = 1300,
                          .leaveX = 2080,
                          .buttonsY = 1720},
                         "车辆牌号",
                         kNoPlate,
                         kNoPlate,
                         "事故编号不能为空！",
                         "<登记编号>数据重复，请重新输入!....."}) {
    cb_1 = add<vt::CommandButton>("cb_1", {1690, 1720, 366, 108});
    cb_1->setText("[F6]打印");
    cb_1->setFont("Arial", -9);
    cb_1->setTabOrder(30);
    cb_1->setVisible(false);
    dw_print = add<vt::DataWindow>("dw_print", {1143, 400, 827, 560});
    dw_print->setVisible(false);
    dw_print->setDataObject("dw_shiguluru_print");
    cb_1->on("clicked", [this](vt::Args&) { wf_print(); });
}

void w_shigu_dengji::wf_opened(bool addMode) {
    cb_1->setVisible(!addMode);
}

// The form is cleared for the next accident; in add mode it gets a proposed number again.
void w_shigu_dengji::wf_saved() {
    wf_fresh_row(addMode());
}

// The sheet of the accident as stored, not of unsaved edits.
void w_shigu_dengji::wf_print() {
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve({vt::Value(is_编号)});
    gf_dw_printpreview_popup(dw_print);
}
