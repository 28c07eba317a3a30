/*
 * Looks up one policy number and shows its rows together with a vehicle card. Enter in the number
 * box runs lookUp, which works in stages: it counts the number's live rows, fills dw_2 from the
 * number, then fills dw_1 from the archive number in the first of those rows. A stage that yields
 * nothing ends the lookup.
 */
#include "w_vazarad_baodanhao_chaxun.h"

#include "policy_sql.h"
#include "vehicle_lookup.h"
#include "window_parts.h"

w_vazarad_baodanhao_chaxun::w_vazarad_baodanhao_chaxun() {
    setClassName("w_vazarad_baodanhao_chaxun");
    setWindowType(vt::WindowType::Main);
    setTitle("保单查询");
    resize(5202, 2584);
    setCenter(true);

    st_7 = add<vt::StaticText>("st_7", {0, 8, 905, 100});
    st_7->setText(" 保  单  查  询");
    st_7->setFont("宋体", -14, 700);
    st_7->setBackColor(15780518);
    st_13 = add<vt::StaticText>("st_13", {59, 168, 347, 64});
    st_13->setText("保单号:");
    st_13->setFont("宋体", -10);
    st_13->setTextColor(128);
    sle_baoxiandanhao = add<vt::SingleLineEdit>("sle_baoxiandanhao", {462, 144, 1042, 96});
    sle_baoxiandanhao->setFont("宋体", -12);
    sle_baoxiandanhao->setTabOrder(10);
    cb_exit = add<pfc_picture_command_button>("cb_exit", {4600, 120, 402, 116});
    cb_exit->buttontext = "退出";
    cb_exit->setTabOrder(20);
    dw_1 = place_vehicle_card(*this, {18, 280, 4622, 584});
    dw_2 = place_grid(*this, "dw_2", {18, 880, 5120, 1560}, "d_vazarad_baodanhao_chaxun", true, true, 30);
    std::tie(cb_3, st_1) = place_hidden_find(*this);
    cb_3->setFont("宋体", -10);
    st_1->setFont("宋体", -10);

    vehicle_lookup::focusColours(sle_baoxiandanhao);
    sle_baoxiandanhao->bindEvent("en_downkey", vt::EventId::KeyDown);
    sle_baoxiandanhao->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) == vt::KeyEnter) lookUp();
        return 0;
    });
    // The blank row lets the card show its empty fields before the first lookup.
    on("open", [this](vt::Args&) { dw_1->insertRow(0); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_vazarad_baodanhao_chaxun::lookUp() {
    const std::string tishi = vt::globals().get("gs_tishi").toString();
    const std::string number = sle_baoxiandanhao->text();
    if (number.empty()) {
        vt::MessageBox(tishi, "请输入保单号");
        return;
    }
    // An empty optional means that the count could not be had, which differs from zero: only a
    // real zero may be told as a number that does not exist.
    const std::optional<long> live = policy_live_count(vt::sqlca(), number);
    if (!live) return;
    if (*live < 1) {
        vt::MessageBox(tishi, "保单号不存在，请核实!");
        return;
    }
    dw_2->setTransObject(vt::sqlca());
    dw_2->retrieve({vt::Value(number)});
    // The count above was a separate read, so the grid can still come back empty; row 1 must exist
    // before its danganhao is read.
    if (dw_2->rowCount() < 1) return;
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({dw_2->getItem(1, "danganhao")});
}
