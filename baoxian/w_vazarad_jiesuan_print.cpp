/*
 * Looks a vehicle up and puts the slip of its newest settled case on screen for another print.
 * lookup_ turns what is typed in one of the three boxes into a vehicle id, loads the card in dw_1
 * and passes the id to wf_fapiao, which finds the case and fills dw_fapiao. Whether cb_save is
 * enabled follows from that fill, and its click previews dw_fapiao.
 */
#include "w_vazarad_jiesuan_print.h"

#include "accident_case.h"
#include "accident_stage_list.h"
#include "accident_stage_row.h"
#include "gf_dw_printpreview.h"
#include "policy_sql.h"
#include "settlement_slip.h"

namespace {

std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

}  // namespace

// The lambdas capture this and read dw_1 when a lookup runs, because dw_1 is created later, in the
// body. The nullptr stands where the entry windows pass their case form.
w_vazarad_jiesuan_print::w_vazarad_jiesuan_print()
    : lookup_(
          "w_car_find_vazarad", [this] { lookup_blank_card(dw_1); },
          [this](long id) { lookup_load_card(dw_1, nullptr, id, [this](long v) { wf_fapiao(v); }); }) {
    setClassName("w_vazarad_jiesuan_print");
    setWindowType(vt::WindowType::Popup);
    setTitle("车主结算保险费");
    setMaxBox(false);
    setResizable(false);
    resize(4690, 2740);
    setCenter(true);

    std::tie(st_7, st_16, sle_chehao, st_11, sle_chezhu, st_9, sle_id) = place_case_head(
        *this, "打印车主结算单", AccidentStage::Settlement, "st_16", "车号尾数:", 110, 110, 120);
    dw_1 = place_vehicle_card(*this, {14, 280, 4640, 560});
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {14, 860, 4640, 1600});
    dw_fapiao->setDataObject("d_jiesuan_print");
    dw_fapiao->setTabOrder(90);
    cb_save = add<vt::CommandButton>("cb_save", {2939, 2500, 448, 112});
    cb_save->setText("打印");
    cb_save->setFont("宋体", -12);
    cb_save->setTabOrder(80);
    cb_save->setEnabled(false);
    cb_exit = accident_exit_button(*this, {3515, 2500, 448, 116}, 110);

    lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi(),
                    "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Contains);
    lookup_.nameBox(sle_chezhu, "chedui_cheliang", "chezhu", "车主姓名", tishi(),
                    "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Contains);
    lookup_.idBox(sle_id, tishi(), "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) { settlement_slip_clear(*dw_fapiao); });
    cb_save->on("clicked", [this](vt::Args&) { gf_dw_printpreview(dw_fapiao); });
}

void w_vazarad_jiesuan_print::wf_fapiao(long ll_danganhao) {
    // Cleared and disabled before the query, so both early returns leave no slip of the vehicle
    // chosen before.
    settlement_slip_clear(*dw_fapiao);
    cb_save->setEnabled(false);
    vt::Transaction& tx = vt::sqlca();
    vt::Value latest = vt::Value::null(vt::Type::Long);
    tx.selectInto(
        "select max(id) from baoxianchuxian where danganhao = :d and bz_baoan = 1 and bz_tijiao = 1 and "
        "bz_peifu = 1 and bz_lingxianjin = 1 and bz_zuofei = 0",
        {vt::Value(case_vehicle_key(ll_danganhao))}, {&latest});
    // An absent SQLCode counts as -1 and so as a database error.
    if (tx.SQLCode.value_or(-1) == -1) {
        policy_dberror(tx);
        return;
    }
    // max(id) returns one row even when no case matches, holding null, so null is the test for
    // "none". With settled cases 12 and 15 it gives 15.
    if (latest.isNull()) {
        vt::MessageBox(tishi(), "该车找不到已经结算的理赔单,请核实!");
        return;
    }
    cb_save->setEnabled(settlement_slip_fill(*dw_fapiao, static_cast<long>(latest.toInt64())));
}
