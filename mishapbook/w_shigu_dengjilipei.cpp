#include "w_shigu_dengjilipei.h"

#include "gf_dw_printpreview_popup.h"
#include "sql/transaction.h"

w_shigu_dengjilipei::w_shigu_dengjilipei()
    : numbered_form(Look{{.className = "w_shigu_dengjilipei",
                          .title = "车辆理赔录入",
                          .width = 2900,
                          .height = 1880,
                          .dataObject = "dw_shigu_lipei",
                          .table = "Tab_事故理赔",
                          .numberColumn = "自编号",
                          .finder = "w_find_cp_accecs_lipei",
                          .list = "w_shigu_dengji_lipei_view",
                          .addCaption = kAddCaption,
                          .modifyCaption = kModifyCaption,
                          .pick = {2473, 328, 110, 88},
                          .grid = {73, 288, 2760, 1290},
                          .frame = {37, 224, 2830, 1380},
                          .banner = {1001, 4, 1900, 200},
                          .lineY = 192,
                          .lineHeight = 32,
                          .saveX = 1243,
                          .leaveX = 2143,
                          .buttonsY = 1640},
                         "车牌号",
                         "车牌号不能为空，请填写<车牌号>再登记!.....",
                         "车牌号码不能为空，请填写<车辆牌号>再登记!.....",
                         "编号不能为空！",
                         "<编号>数据重复，请重新输入!....."}) {
    st_3->setText("车辆理赔录入");
    cb_1 = add<vt::CommandButton>("cb_1", {1693, 1640, 366, 108});
    cb_1->setText("[F6]打印");
    cb_1->setFont("Arial", -9);
    cb_1->setTabOrder(30);
    dw_print = add<vt::DataWindow>("dw_print", {1143, 400, 827, 560});
    dw_print->setVisible(false);
    dw_print->setDataObject("dw_shigu_lipei_print");
    cb_1->on("clicked", [this](vt::Args&) { wf_print(); });
}

void w_shigu_dengjilipei::wf_opened(bool addMode) {
    cb_1->setVisible(!addMode);
}

// A new claim is followed by the next one under a proposed number; a plate's claims stay on the form.
void w_shigu_dengjilipei::wf_saved() {
    if (addMode()) wf_fresh_row(true);
}

// The sheets of the stored claims of the plate the form was opened with, not of unsaved edits.
void w_shigu_dengjilipei::wf_print() {
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve({vt::Value(is_编号)});
    gf_dw_printpreview_popup(dw_print);
}
