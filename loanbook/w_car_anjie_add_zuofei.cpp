// w_car_anjie_add_zuofei: voiding and un-voiding by contract number, the delete of a voided contract with
// its schedule, and the list.
#include "w_car_anjie_add_zuofei.h"

#include "begin_trans.h"
#include "f_failure_box.h"
#include "list_output.h"
#include "loan_contract_void.h"
#include "row_guard.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/center.h"

w_car_anjie_add_zuofei::w_car_anjie_add_zuofei() {
    setClassName("w_car_anjie_add_zuofei");
    setWindowType(vt::WindowType::Response);
    setTitle("作废按揭单号");
    setControlMenu(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setCenter(true);
    resize(3640, 2060);

    st_1 = add<vt::StaticText>("st_1", {40, 30, 1400, 100});
    st_1->setText("  作 废 按 揭 单 号");
    st_1->setFont("宋体", -14, 700);
    st_2 = add<vt::StaticText>("st_2", {40, 180, 800, 64});
    st_2->setText("请输入要作废的按揭合同编号：");
    sle_baoxiandanhao = add<vt::SingleLineEdit>("sle_baoxiandanhao", {850, 166, 700, 88});
    cb_1 = add<vt::CommandButton>("cb_1", {1600, 162, 300, 96});
    cb_1->setText("作废");
    cb_3 = add<vt::CommandButton>("cb_3", {1940, 162, 300, 96});
    cb_3->setText("取消作废");
    rb_1 = add<vt::RadioButton>("rb_1", {2500, 170, 300, 80});
    rb_1->setText("未作废");
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {2840, 170, 300, 80});
    rb_2->setText("已作废");
    dw_1 = add<vt::DataWindow>("dw_1", {20, 290, 3590, 1520});
    dw_1->setDataObject("dw_car_xsgl_anjie_list");
    dw_1->setScrollBars(true, true);
    cb_5 = add<vt::CommandButton>("cb_5", {1300, 1860, 420, 100});
    cb_5->setText("[F5]查询信息");
    cb_查询 = add<vt::CommandButton>("cb_查询", {1760, 1860, 420, 100});
    cb_查询->setText("[F5]删除信息");
    cb_保存 = add<vt::CommandButton>("cb_保存", {2220, 1860, 420, 100});
    cb_保存->setText("[F5] 打印信息");
    cb_导入excel = add<vt::CommandButton>("cb_导入excel", {2680, 1860, 420, 100});
    cb_导入excel->setText("[F6]导入excel");
    cb_退出 = add<vt::CommandButton>("cb_退出", {3140, 1860, 420, 100});
    cb_退出->setText("[F7]退出");
    // Tab runs through the number, its buttons, the list and the buttons under it.
    int tab = 10;
    for (vt::Control* c : std::initializer_list<vt::Control*>{sle_baoxiandanhao, cb_1, cb_3, dw_1, cb_5,
                                                              cb_查询, cb_保存, cb_导入excel, cb_退出})
        c->setTabOrder(tab += 10);
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_1, st_2}) c->setTabOrder(0);

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->setTransObject(vt::sqlca());
        wf_reload();
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_void(true); });
    cb_3->on("clicked", [this](vt::Args&) { wf_void(false); });
    cb_查询->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_5->on("clicked", [this](vt::Args&) { list_filter(dw_1, [this] { dw_1->filter(); }); });
    cb_保存->on("clicked", [this](vt::Args&) {
        list_print(dw_1, vt::globals().get("is_报表标题").toString(), "补交欠款作废", 0);
    });
    cb_导入excel->on("clicked", [this](vt::Args&) { list_export(dw_1, true); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
    rb_1->on("clicked", [this](vt::Args&) { wf_reload(); });
    rb_2->on("clicked", [this](vt::Args&) { wf_reload(); });
}

void w_car_anjie_add_zuofei::wf_reload() {
    dw_1->retrieve({vt::Value(rb_2->checked() ? 1 : 0)});
    vt::sqlca().rollback();
}

// Voiding marks the live contracts of the number, un-voiding revives its voided ones
// (loan_contract_set_void), one unit of work.
void w_car_anjie_add_zuofei::wf_void(bool voiding) {
    const std::string number = vt::Trim(sle_baoxiandanhao->text());
    begin_trans();
    vt::Transaction& tx = vt::sqlca();
    const money_result r = money_commit(tx, loan_contract_set_void(tx, number, voiding));
    std::string message;
    if (r.state == money_result::status::changed) {
        message = voiding ? "该保险单号不存在或已经作废,请核实!" : "该保险单号不存在或未被作废,请核实!";
    } else {
        const bool ok = r.ok();
        message = voiding ? (ok ? "作废成功!" : "作废失败!") : (ok ? "取消作废成功!" : "取消作废失败!");
    }
    vt::MessageBox("提示", message);
    if (!voiding) rb_1->setChecked(true);
    wf_reload();
}

void w_car_anjie_add_zuofei::wf_delete() {
    const long row = dw_1->getRow();
    if (row < 1) return;
    if (dw_1->getItem(row, "bz_zuofei").toInt64() == 0) {
        vt::MessageBox("提示", "该条记录未作废！不能在删除");
        return;
    }
    const vt::Value code = dw_1->getItem(row, "fds_ajbm");
    if (code.isNull() || code.toString().empty()) return;
    if (vt::MessageBox("提示", "你确认要删除该按揭记录吗", vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo,
                       2) != 1)
        return;
    // The contract shown, by its key, while it is still void; then its schedule, in the same transaction.
    vt::Transaction& t = vt::sqlca();
    begin_trans();
    const money_result purged = loan_contract_purge(t, dw_1->getItem(row, "id"), code);
    const money_result ended = money_commit(t, purged);
    if (!purged.ok()) {
        // A contract another desk restored or removed meanwhile is told as such.
        if (purged.state == money_result::status::changed)
            row_changed_message();
        else
            f_failure_box("提示", "删除失败！", purged.error);
        wf_reload();
        return;
    }
    if (!ended.ok()) {
        f_failure_box("提示", "删除失败！", ended.error);
        return;
    }
    wf_reload();
}
