#include "w_dueroll_add_shoufei_new.h"

#include "dues_charge.h"
#include "host_globals.h"
#include "sql/transaction.h"
#include "str_system.h"

namespace {

// The month grid's amount columns, January to December, spelled as the grid spells them.
constexpr const char* kAmountColumns[12] = {"mouth1", "mouth2", "mouth3", "mouth4",  "mouth5",  "mouth6",
                                            "mouht7", "mouth8", "mouth9", "mouth10", "mouht11", "mouht12"};

std::string textOf(const vt::Value& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

w_dueroll_add_shoufei_new::w_dueroll_add_shoufei_new()
    : dues_charge_window({
          .className = "w_dueroll_add_shoufei_new",
          .planList = "dw_dueroll_add_lluru_list_new2",
          .planListHeight = 484,
          .archiveLabel = {2267, 160, 389, 76},
          .archiveBox = {2670, 128, 517, 108},
      }) {
    gb_2 = add<vt::GroupBox>("gb_2", {5, 1376, 4832, 792});
    gb_2->setText("请选择收取管理费的收费年和缴费月份");
    gb_2->setFont("宋体", -9);
    dw_2 = add<vt::DataWindow>("dw_2", {50, 1476, 4759, 660});
    dw_2->setDataObject("dw_dueroll_add_shoufei_mouth");
    dw_2->setScrollBars(true, false);
    dw_2->setTabOrder(120);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {2542, 2072, 686, 400});
    dw_fapiao->setDataObject("dw_guanlifei_fapiao_print_new");
    dw_fapiao->setTabOrder(70);
    dw_fapiao->setVisible(false);
    st_4 = add<vt::StaticText>("st_4", {55, 2188, 1582, 320});
    st_4->setText(
        "操作说明：请先输入车牌号后回车查询出车辆的缴费情况，然后在表格里面录入缴费月份即可，如果一次缴费几个"
        "月的，直接在各月缴款里面录入金额保存即可。");
    st_4->setFont("宋体", -9);
    st_4->setTextColor(255);

    const std::string tishi = textOf(vt::globals().get("gs_tishi"));
    lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi,
                    "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.nameBox(sle_chezhu, "table_车辆登记表", "车主姓名", "车主姓名", tishi,
                    "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Equals);
    lookup_.archiveBox(sle_id, tishi, "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) { dw_2->insertRow(0); });
    // Enter in the month grid moves on as Tab does, never to another row.
    dw_2->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_2->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_2->sendTab();
        return 1;
    });
    cb_2->on("clicked", [this](vt::Args&) { wf_save(); });
}

void w_dueroll_add_shoufei_new::wf_save() {
    dues_charge charge{
        .plate = textOf(dw_1->getItem(1, "车牌号码")),
        .owner = textOf(dw_1->getItem(1, "车主姓名")),
        .userid = str_sys.userid,
        .collector = textOf(vt::globals().get("gs_yhmc")),
    };
    vt::globals().set("is_车主姓名", vt::Value(charge.owner));
    dw_2->acceptText();
    const vt::Value year = dw_2->getItem(1, "whichyear");
    std::array<vt::Value, 12> amounts;
    ii_row = static_cast<int>(dw_1->rowCount());
    if (ii_row == 1)
        for (size_t m = 0; m < 12; ++m) amounts[m] = dw_2->getItem(ii_row, kAmountColumns[m]);

    vt::Transaction& tx = vt::sqlca();
    const dues_charge_result r =
        dues_charge_months(tx, kMonthlyDues, charge, year, amounts, dw_luru->rowCount() > 0);
    wf_after_charge(r, charge.plate, charge.collector, dw_2, dw_fapiao);
}
