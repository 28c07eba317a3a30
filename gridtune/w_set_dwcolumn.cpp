/*
 * Works on a list of ticks and touches the target only on OK. The base's open triggers
 * ue_postopen, which takes the target from the message object, fills the list and records each
 * tick in openedTicks_; this class's own open then sets the box 全部显示 from the filled list.
 * applyTicks() compares the ticks with that record and sends the differences.
 */
#include "w_set_dwcolumn.h"

w_set_dwcolumn::w_set_dwcolumn() {
    setClassName("w_set_dwcolumn");
    setTitle("设置显示内容");
    resize(1467, 1476);

    cbx_1 = add<vt::CheckBox>("cbx_1", {1097, 376, 347, 60});
    cbx_1->setText("全部显示");
    cbx_1->setFont("宋体", -9, 400);
    uo_cancel = add<u_button>("uo_cancel", {1093, 172, 274, 100});
    uo_cancel->setText("取消[&X]");
    uo_cancel->setTabOrder(40);
    uo_ok = add<u_button>("uo_ok", {1093, 52, 274, 100});
    uo_ok->setText("确定[&O]");
    uo_ok->setTabOrder(30);
    dw_col = add<u_set_dwcol_visible>("dw_col", {50, 48, 997, 1268});
    dw_col->setTabOrder(10);
    gb_all = add<vt::GroupBox>("gb_all", {18, 0, 1056, 1348});
    gb_all->setText("供选择字段");
    gb_all->setFont("宋体", -9, 400);
    gb_all->setTextColor(8388608);
    dw_col->bringToTop();

    on("ue_postopen", [this](vt::Args&) {
        auto* target = openMessage().powerObjectParm.as<vt::DataWindow>();
        if (!target) {
            vt::MessageBox("系统错误", "参数传递错误！", vt::MsgIcon::StopSign, vt::MsgButtons::OK);
            vt::Close(this);
            return;
        }
        idw_target = target;
        // Must be off before the user can tick anything, or Cancel could not leave the target
        // unchanged.
        dw_col->of_setmode(false);
        dw_col->of_settargetdw(target);
        // Taken right after filling, before the user can change a tick.
        for (long row = 1; row <= dw_col->rowCount(); ++row)
            openedTicks_[dw_col->getItem(row, "colname").toString()] =
                dw_col->getItem(row, "checked").toString();
    });
    // Runs after the base's open, so the list is filled when the box is set from it.
    on("open", [this](vt::Args&) {
        // ue_postopen may have closed the window over a wrong parameter, and this script still
        // runs after it.
        if (!isOpen()) return;
        vt::window_center(this);
        long ticked = 0;
        for (long row = 1; row <= dw_col->rowCount(); ++row)
            if (dw_col->getItem(row, "checked").toString() == "Y") ++ticked;
        // An empty list counts as fully ticked, 0 of 0.
        cbx_1->setChecked(ticked == dw_col->rowCount());
    });

    cbx_1->on("clicked", [this](vt::Args&) {
        const char* tick = cbx_1->checked() ? "Y" : "N";
        for (long row = 1; row <= dw_col->rowCount(); ++row) dw_col->setItem(row, "checked", tick);
    });
    dw_col->on("clicked", [this](vt::Args& a) {
        const long row = long(a.toLong(2));
        if (row <= 0) return;
        dw_col->selectRow(0, false);
        dw_col->selectRow(row, true);
        // A click on any row clears the box, even if no tick changes.
        cbx_1->setChecked(false);
    });
    uo_cancel->on("ue_click", [this](vt::Args&) { vt::Close(this); });
    uo_cancel->on("clicked", [this](vt::Args&) { vt::Close(this); });
    uo_ok->on("clicked", [this](vt::Args&) {
        applyTicks();
        vt::Close(this);
    });
}

void w_set_dwcolumn::applyTicks() {
    if (!idw_target) return;
    idw_target->setRedraw(false);
    for (long row = 1; row <= dw_col->rowCount(); ++row) {
        const std::string colname = dw_col->getItem(row, "colname").toString();
        const std::string tick = dw_col->getItem(row, "checked").toString() == "Y" ? "Y" : "N";
        // A row opened with "Y" and now "N" sends visible='0'; one that was and is "N" is skipped.
        const auto opened = openedTicks_.find(colname);
        if (opened != openedTicks_.end() && opened->second == tick) continue;
        idw_target->modify(colname + ".visible='" + (tick == "Y" ? "1" : "0") + "'");
    }
    idw_target->setRedraw(true);
}
