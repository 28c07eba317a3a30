/*
 * Sets or clears the void flag bz_zuofei of one cheliang_jidujian record. The radio buttons choose
 * the mode through voidMode, which keeps them, the two action buttons and the list in step. A
 * click on a row copies its id into the entry box, and setVoid acts on whatever id stands there,
 * clicked or typed, then reloads the list through voidMode.
 */
#include "w_vazarad_erbao_zuofei.h"

#include "f_failure_box.h"
#include "row_guard.h"
#include "vehicle_lookup.h"
#include "window_parts.h"

w_vazarad_erbao_zuofei::w_vazarad_erbao_zuofei() {
    setClassName("w_vazarad_erbao_zuofei");
    setWindowType(vt::WindowType::Main);
    setTitle("季度检作废");
    resize(3840, 2120);
    setCenter(true);

    st_1 = place_banner(*this, "st_1", {0, 16, 942, 136}, " 二 保 作 废");
    rb_1 = add<vt::RadioButton>("rb_1", {1344, 48, 400, 80});
    rb_1->setText("未作废");
    rb_1->setFont("宋体", -12);
    rb_1->setChecked(true);
    rb_1->setTabOrder(0);
    rb_2 = add<vt::RadioButton>("rb_2", {1800, 48, 400, 80});
    rb_2->setText("已作废");
    rb_2->setFont("宋体", -12);
    rb_2->setTabOrder(0);
    st_2 = add<vt::StaticText>("st_2", {100, 200, 760, 64});
    st_2->setText("请输入要作废的单据号");
    st_2->setFont("宋体", -12);
    sle_id = add<vt::SingleLineEdit>("sle_id", {880, 180, 600, 100});
    sle_id->setFont("宋体", -12);
    sle_id->setTextColor(255);
    sle_id->setTabOrder(10);
    cb_1 = place_button(*this, "cb_1", {1520, 176, 389, 112}, "作废", 20);
    cb_2 = place_button(*this, "cb_2", {1930, 176, 389, 112}, "取消作废", 30);
    // Matches rb_1 being checked at the start: of the two actions only voiding is offered.
    cb_2->setEnabled(false);
    cb_4 = place_button(*this, "cb_4", {2340, 176, 389, 112}, "查找", 40);
    cb_22 = place_button(*this, "cb_22", {2750, 176, 389, 112}, "退出", 50);
    dw_1 = add<vt::DataWindow>("dw_1", {18, 320, 3760, 1680});
    dw_1->setDataObject("d_jidujian_zuofei");
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(60);

    // This only connects the list; its rows come from voidMode, after a radio button or an action.
    on("open", [this](vt::Args&) { dw_1->setTransObject(vt::sqlca()); });
    rb_1->on("clicked", [this](vt::Args&) { voidMode(true); });
    rb_2->on("clicked", [this](vt::Args&) { voidMode(false); });
    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        // A click outside the rows gives no positive row number and leaves the typed id alone.
        if (row > 0) sle_id->setText(std::to_string(dw_1->getItem(row, "id").toInt64()));
    });
    cb_1->on("clicked", [this](vt::Args&) { setVoid(1); });
    cb_2->on("clicked", [this](vt::Args&) { setVoid(0); });
    cb_22->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

// Void mode lists the live records and offers "作废"; restore mode the void ones and "取消作废".
void w_vazarad_erbao_zuofei::voidMode(bool voidList) {
    rb_1->setChecked(voidList);
    rb_2->setChecked(!voidList);
    cb_1->setEnabled(voidList);
    cb_2->setEnabled(!voidList);
    dw_1->retrieve({vt::Value(voidList ? 0 : 1)});
}

void w_vazarad_erbao_zuofei::setVoid(int flag) {
    const std::string tishi = vt::globals().get("gs_tishi").toString();
    // Zero stands for no usable number, so it is refused before the database is touched.
    const long id = vehicle_lookup::wholeNumber(sle_id->text());
    if (id == 0) {
        vt::MessageBox(tishi, "请点击或者手工输入要作废的单据");
        return;
    }
    // The update matches only a record whose flag differs from the wanted one: voiding (flag 1) a
    // record already at 1 touches no row.
    vt::Transaction& tx = vt::sqlca();
    // The record as the list showed it: in the other state. One another desk moved meanwhile is told so.
    const money_result outcome =
        row_act(tx, "update cheliang_jidujian set bz_zuofei = :f where id = :id and bz_zuofei <> :f2",
                {vt::Value(flag), vt::Value(id), vt::Value(flag)});
    // COMMIT is tried only after a successful write, and both must succeed to count as done.
    const bool done = outcome.ok() && tx.commit() == 0;
    // A failed write or COMMIT is told with its reason, which the rollback leaves.
    const std::string reason =
        done || outcome.state == money_result::status::changed ? std::string() : tx.SQLErrText;
    // This searches the list as the user still sees it, so it must run before voidMode reloads it.
    // An id typed by hand that is not in the list gets the plain failure message instead.
    const bool listed = outcome.state == money_result::status::changed &&
                        dw_1->find("id = " + std::to_string(id), 1, dw_1->rowCount()) > 0;
    const auto tell = [&] {
        if (listed)
            row_changed_message();
        else if (done)
            vt::MessageBox(tishi, flag == 1 ? "作废成功!" : "取消作废成功!");
        else
            f_failure_box(tishi, flag == 1 ? "作废失败!" : "取消作废失败!", reason);
    };
    // The rollback comes before the message box, so the transaction is not held open while the
    // user reads.
    if (!done) tx.rollback();
    tell();
    // The condition groups as (listed or flag 1). Voiding, or a record found changed, keeps the
    // current mode; any other restore, even a failed one, switches to the live list.
    voidMode(listed || flag == 1 ? rb_1->checked() : true);
}
