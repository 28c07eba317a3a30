#include "w_dueroll_add_year_shoufei.h"

#include "host_globals.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "yearly_dues.h"

namespace {

std::string textOf(const vt::Value& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

w_dueroll_add_year_shoufei::w_dueroll_add_year_shoufei()
    : dues_charge_window({
          .className = "w_dueroll_add_year_shoufei",
          .planList = "dw_dueroll_year_lluru_list_new",
          .planListHeight = 484,
          .archiveLabel = {2267, 160, 389, 76},
          .archiveBox = {2670, 128, 517, 108},
          .book = &kYearlyDues,
          .voidRule = &kYearlyPlan,
      }) {
    gb_2 = add<vt::GroupBox>("gb_2", {5, 1376, 4832, 792});
    gb_2->setText("请选择收取管理费的收费年后输入缴费金额");
    gb_2->setFont("宋体", -9);
    dw_2 = add<vt::DataWindow>("dw_2", {50, 1476, 2000, 300});
    dw_2->setDataObject("dw_dueroll_add_shoufei_year");
    dw_2->setScrollBars(true, false);
    dw_2->setTabOrder(120);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {2542, 2072, 686, 400});
    dw_fapiao->setDataObject("dw_guanlifei_fapiao_print_year_new");
    dw_fapiao->setTabOrder(0);
    dw_fapiao->setVisible(false);
    st_4 = add<vt::StaticText>("st_4", {55, 2188, 3500, 120});
    st_4->setText(
        "操作说明：请先输入车牌号后回车查询出车辆的缴费情况，然后在表格里面录入缴费年份和金额即可");
    st_4->setFont("宋体", -9);
    st_4->setTextColor(255);

    const std::string tishi = textOf(vt::globals().get("gs_tishi"));
    lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi,
                    "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.nameBox(sle_chezhu, "table_车辆登记表", "车主姓名", "车主姓名", tishi,
                    "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.archiveBox(sle_id, tishi, "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) { dw_2->insertRow(0); });
    // Enter in the entry grid moves on as Tab does.
    dw_2->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_2->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_2->sendTab();
        return 1;
    });
    cb_2->on("clicked", [this](vt::Args&) { wf_save(); });
}

void w_dueroll_add_year_shoufei::wf_save() {
    dues_charge charge{
        .plate = textOf(dw_1->getItem(1, "车牌号码")),
        .owner = textOf(dw_1->getItem(1, "车主姓名")),
        .year = 0,
        .postings = {},
        .userid = str_sys.userid,
        .collector = textOf(vt::globals().get("gs_yhmc")),
    };
    vt::globals().set("is_车主姓名", vt::Value(charge.owner));
    dw_2->acceptText();
    const vt::Value year = dw_2->getItem(1, "whichyear");
    ii_row = static_cast<int>(dw_1->rowCount());
    const vt::Value amount = ii_row == 1 ? dw_2->getItem(ii_row, "jiaokuanjine") : vt::Value();
    const dues_charge_result r =
        dues_charge_year(vt::sqlca(), kYearlyDues, charge, year, amount, dw_luru->rowCount() > 0);
    wf_after_charge(r, charge.plate, charge.collector, dw_2, dw_fapiao);
}
