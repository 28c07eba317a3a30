/*
 * Runs the month's accrual of the fixed dues, started by the button or by the named event.
 * wf_koukuan_auto takes the server's time, lets accrual_due decide whether the run goes on,
 * applies the void rule, and then lets accrue_month write through the buffers of four grids. The
 * steps share vt::sqlca(), and each ends its own transaction before the next begins. The result of
 * the accrual stays in last_ for lastRun().
 */
#include "w_koukuan_auto.h"

#include "window/busy.h"

#include "dwcontrol/datawindow_control.h"
#include "f_dberror_box.h"
#include "f_serverdatetime.h"
#include "fixed_dues_void_rule.h"
#include "sql/transaction.h"

namespace {

vt::DataWindow* grid(vt::Window& w, const char* name, vt::Rect r, const char* dataObject) {
    auto* dw = w.add<vt::DataWindow>(name, r);
    dw->setDataObject(dataObject);
    return dw;
}

vt::CommandButton* button(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    b->setFont("宋体", -9);
    return b;
}

}  // namespace

w_koukuan_auto::w_koukuan_auto() {
    setClassName("w_koukuan_auto");
    setWindowType(vt::WindowType::Main);
    setTitle(" 录入车辆每月固定费用");
    resize(4699, 3132);
    setCenter(true);
    setMinBox(false);
    setResizable(false);
    setVisible(false);  // the host runs it unseen

    dw_cheliang_gudingkoukuan =
        grid(*this, "dw_cheliang_gudingkoukuan", {32, 2344, 4279, 444}, "d_cheliang_gudingkoukuan");
    dw_dueroll_list = grid(*this, "dw_dueroll_list", {165, 1552, 4279, 488}, "d_dueroll_list");
    dw_dueroll_list->setVisible(false);
    cb_1 = button(*this, "cb_1", {1856, 28, 517, 112}, "关闭");
    dw_shoukuan_updata = grid(*this, "dw_shoukuan_updata", {32, 1192, 4695, 760}, "d_shoukuan_updata");
    dw_fapiaomingxi = grid(*this, "dw_fapiaomingxi", {23, 624, 4297, 544}, "d_fapiaomingxi");
    cb_2 = button(*this, "cb_2", {1207, 28, 517, 112}, "生成");
    dw_qiankuanmingxi = grid(*this, "dw_qiankuanmingxi", {46, 1980, 4279, 356}, "d_qiankuanmingxi");
    dw_cheliang_update = grid(*this, "dw_cheliang_update", {27, 140, 4297, 476}, "d_cheliang_update");
    cb_3 = button(*this, "cb_3", {3657, 64, 517, 112}, "查找");
    cb_3->setVisible(false);
    st_1 = add<vt::StaticText>("st_1", {2926, 96, 146, 64});
    st_1->setText("车号");
    st_1->setFont("宋体", -9);
    st_1->setVisible(false);
    st_7 = add<vt::StaticText>("st_7", {0, 8, 1029, 100});
    st_7->setText("录入车辆每月固定费用");
    st_7->setFont("宋体", -12, 700, true);
    st_7->setBorder(vt::StaticText::Border::Box);
    st_7->setBackColor(15780518);
    cb_2->setTabOrder(10);
    cb_1->setTabOrder(20);

    dw_fapiaomingxi->setCurrentRowLit(true);
    dw_qiankuanmingxi->setCurrentRowLit(true);
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_2->on("clicked", [this](vt::Args&) { wf_koukuan_auto(); });
    // The host calls the run by name: it does not know the class.
    on("wf_koukuan_auto", [this](vt::Args&) { wf_koukuan_auto(); });
}

void w_koukuan_auto::wf_koukuan_auto() {
    vt::Transaction& tx = vt::sqlca();
    const std::string title = vt::globals().get("gs_tishi").toString();
    std::optional<vt::DateTime> now;
    // Both the return code and the value must be good, since the date picks the month. This return
    // and those of the switch below leave last_ untouched, so lastRun() still tells of the last
    // run that reached the accrual.
    if (f_serverdatetime(now) != 1 || !now) {
        tx.rollback();
        return;
    }
    switch (accrual_due(tx, now->date())) {
        case accrual_gate::NoSwitch:
            // Rolled back before the message, so that no transaction stays open while the box
            // waits for an answer.
            tx.rollback();
            vt::MessageBox(title, "请在系统参数里指定[每月自动扣除固定费用标志]标志,0不扣 1自动扣!");
            return;
        case accrual_gate::NoDay:
            tx.rollback();
            vt::MessageBox(title, "请在系统参数里指定[每月自动扣除固定费用日期],确定每月几号开始扣!");
            return;
        case accrual_gate::Off:
        // Switched off and not yet due are ordinary answers for a run that starts by itself, so
        // they end without a message.
        case accrual_gate::NotYet:
            tx.rollback();
            return;
        case accrual_gate::Due:
            break;
    }
    tx.rollback();  // the settings reads end here; the void rule is an action of its own
    // The month's run over the whole fleet takes its time: shown from its start.
    vt::BusyScope busy("正在扣除本月固定费用,请稍候...", true);
    // The rule runs while the argument is evaluated, and money_commit then ends its unit of work.
    // A later failure of the accrual cannot take back what was committed here.
    money_commit(tx, fixed_dues_void_rule(tx));
    for (vt::DataWindow* dw : {dw_cheliang_update, dw_dueroll_list}) dw->setTransObject(tx);
    // Read after the void rule, so both grids show the state it left; the rollback below ends
    // these reads.
    dw_cheliang_update->retrieve();
    dw_dueroll_list->retrieve();
    tx.rollback();
    // The buffers are the grids' own models, which is how the rows of a run come to show in the
    // window.
    accrual_buffers buffers{dw_fapiaomingxi->model(), dw_shoukuan_updata->model(), dw_qiankuanmingxi->model(),
                            dw_cheliang_gudingkoukuan->model()};
    // Year, month and time all come from the one reading of the clock. A run that reads 23:59:59
    // on 31 January works on January even if it ends after midnight.
    last_ = money_commit(
        tx, accrue_month(tx, kMonthlyPlan, now->date().year(), now->date().month(), *now, buffers));
    // Only a failure is shown; other end states can be read from lastRun().
    if (last_->state == money_result::status::failed) f_dberror_box(last_->error);
}
