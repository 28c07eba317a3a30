#include "w_car_vazarad_case_search.h"

#include "policy_kinds.h"
#include "policy_sql.h"
#include "window_parts.h"

namespace {

vt::Value dayText(const vt::Value& v) {
    return v.isNull() ? vt::Value::null(vt::Type::String) : vt::Value(vt::String(v, "yyyy-mm-dd"));
}

}  // namespace

w_car_vazarad_case_search::w_car_vazarad_case_search()
    : lookup_(
          "w_car_find_vazarad", [this] { lookup_blank_card(dw_1); },
          [this](long id) { lookup_load_card(dw_1, dw_luru, id, [this](long v) { wf_luru(v); }); }) {
    setClassName("w_car_vazarad_case_search");
    setWindowType(vt::WindowType::Response);
    setTitle("个人投保情况查询");
    resize(4681, 2532);
    setCenter(true);

    st_7 = place_banner(*this, "st_7", {0, 8, 905, 100}, "个人投保情况查询");
    std::tie(st_2, sle_chehao, st_11, sle_chezhu) = place_search_row(*this, "st_2", "车号尾数:", 108, 10, 20);
    st_9 = lookup_label(*this, "st_9", {2217, 156, 389, 76}, "档案号:", 128);
    sle_id = lookup_box(*this, "sle_id", {2601, 140, 517, 108}, 50);
    dw_1 = place_vehicle_card(*this, {5, 276, 4631, 628});
    dw_luru = place_grid(*this, "dw_luru", {5, 900, 4631, 1272}, "d_vazarad_chaxun_geren", true, true, 30);
    cb_exit = add<pfc_picture_command_button>("cb_exit", {3671, 2212, 448, 116});
    cb_exit->buttontext = "关闭";
    cb_exit->bitmapname = "exit";
    cb_exit->setTabOrder(70);
    std::tie(cb_3, st_1) = place_hidden_find(*this);

    lookup_.plateBox(sle_chehao, "挂靠登记中没有该车牌号的记录,请核实!");
    lookup_.ownerBox(sle_chezhu, "车辆登记库中没有该车主的记录,请核实!");
    lookup_.archiveBox(sle_id, vt::globals().get("gs_tishi").toString(), "车辆库中没有该档案的记录,请核实!");

    on("open", [this](vt::Args&) { dw_1->insertRow(0); });
    dw_luru->setCurrentRowLit(true);
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_car_vazarad_case_search::wf_luru(long ll_danganhao) {
    const auto kinds = policy_kinds_of_vehicle(vt::sqlca(), ll_danganhao);
    if (!kinds) return;
    for (const KindPolicy& kind : *kinds) {
        const long row = append_kind_row(dw_luru, kind);
        if (!kind.latest) continue;
        const LatestPolicy& p = *kind.latest;
        dw_luru->setItem(row, "baoxiandanhao", vt::Value(p.baoxiandanhao));
        dw_luru->setItem(row, "baofei", p.baofei);
        // The sum insured in ten thousands of yuan, kept exact (the grid shows two places).
        dw_luru->setItem(
            row, "baoe",
            p.baoe.isNull() ? p.baoe : vt::Value(p.baoe.toDecimal() * vt::Decimal::fromDouble(0.0001)));
        dw_luru->setItem(row, "date1", dayText(p.toubaoriqi));
        dw_luru->setItem(row, "date2", dayText(p.kaishiriqi));
        dw_luru->setItem(row, "date3", dayText(p.shixiaoriqi));
    }
}
