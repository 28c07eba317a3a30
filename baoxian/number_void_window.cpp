/*
 * Runs a dialog that lists rows by their void flag, changes that flag for a typed number and
 * deletes void rows. NumberVoid supplies the table, the scope and the texts, so the same code
 * serves several windows. When setVoid or deleteCurrentRow writes, it does so through the shared
 * transaction, ends with a commit or rollback and then calls reload, which reads the list again
 * for the checked radio button.
 */
#include "number_void_window.h"

#include <string>

#include "list_output.h"
#include "policy_sql.h"
#include "text/text.h"
#include "window_parts.h"

namespace {

vt::CommandButton* button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab, bool big) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    if (big) {
        b->setFont("宋体", -12);
    } else {
        b->setFont("Arial", -9);
    }
    b->setTabOrder(tab);
    return b;
}

}  // namespace

// settings_ copies the struct but not the texts its pointers name, so these must live as long as
// the window, as string literals do.
number_void_window::number_void_window(const NumberVoid& settings) : settings_(settings) {
    setClassName(settings.className);
    setWindowType(vt::WindowType::Response);
    setTitle(settings.title);
    resize(4041, 2120);
    setCenter(true);

    // Go by caption and handler, not by control name: cb_查询 deletes, cb_保存 prints and cb_5
    // filters.
    cb_excel = button(*this, "cb_导入excel", {2962, 1796, 379, 108}, "[F6]导入excel", 70, false);
    cb_exit = button(*this, "cb_退出", {3351, 1796, 366, 108}, "[F7]退出", 70, false);
    cb_print = button(*this, "cb_保存", {2592, 1796, 370, 108}, "[F5] 打印信息", 60, false);
    cb_delete = button(*this, "cb_查询", {2222, 1796, 370, 108}, "[F5]删除信息", 50, false);
    cb_5 = button(*this, "cb_5", {1847, 1796, 370, 108}, "[F5]查询信息", 40, false);
    dw_1 = add<vt::DataWindow>("dw_1", {18, 352, 3941, 1388});
    dw_1->setDataObject(settings.dataObject);
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(30);
    cb_1 = button(*this, "cb_1", {2263, 232, 389, 112}, "作废", 20, true);
    st_1 = place_banner(*this, "st_1", {0, 24, 942, 112}, settings.banner, -16);
    rb_1 = add<vt::RadioButton>("rb_1", {1344, 108, 517, 80});
    rb_1->setText("未作废");
    rb_1->setFont("宋体", -12);
    // Must agree with the 0 that the open handler retrieves, or the first list would not match the
    // marked button.
    rb_1->setChecked(true);
    rb_1->setTabOrder(0);
    rb_2 = add<vt::RadioButton>("rb_2", {1879, 112, 517, 80});
    rb_2->setText("已作废");
    rb_2->setFont("宋体", -12);
    rb_2->setTabOrder(0);
    st_2 = add<vt::StaticText>("st_2", {293, 256, 896, 64});
    st_2->setText("请输入要作废的保险单号：");
    st_2->setFont("宋体", -12);
    cb_3 = button(*this, "cb_3", {2674, 232, 389, 112}, "取消作废", 30, true);
    sle_baoxiandanhao = add<vt::SingleLineEdit>("sle_baoxiandanhao", {1230, 236, 987, 108});
    sle_baoxiandanhao->setFont("", -12);
    sle_baoxiandanhao->setTabOrder(20);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve({vt::Value(0)});
    });
    rb_1->on("clicked", [this](vt::Args&) { dw_1->retrieve({vt::Value(0)}); });
    rb_2->on("clicked", [this](vt::Args&) { dw_1->retrieve({vt::Value(1)}); });
    cb_1->on("clicked", [this](vt::Args&) { setVoid(1); });
    cb_3->on("clicked", [this](vt::Args&) { setVoid(0); });
    cb_delete->on("clicked", [this](vt::Args&) { deleteCurrentRow(); });
    cb_5->on("clicked", [this](vt::Args&) {
        if (list_filter(dw_1)) dw_1->triggerEvent("rowfocuschanged", {dw_1->getRow()});
    });
    cb_print->on("clicked", [this](vt::Args&) {
        list_print(dw_1, vt::globals().get("is_报表标题").toString(), title(), 0);
    });
    cb_excel->on("clicked", [this](vt::Args&) { list_export(dw_1); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void number_void_window::reload() {
    dw_1->retrieve({vt::Value(rb_2->checked() ? 1 : 0)});
}

void number_void_window::setVoid(int flag) {
    const std::string number = vt::Trim(sle_baoxiandanhao->text());
    const char* notFound =
        flag == 1 ? "该保险单号不存在或已经作废,请核实!" : "该保险单号不存在或未被作废,请核实!";
    const char* done = flag == 1 ? "作废成功!" : "取消作废成功!";
    const char* failed = flag == 1 ? "作废失败!" : "取消作废失败!";
    vt::Transaction& tx = vt::sqlca();
    // Table and scope become part of the SQL text, so a scope must open with a blank and its own
    // "and"; only the number and the flag are bound as parameters.
    const std::string rows =
        std::string(" from ") + settings_.table + " where baoxiandanhao = :n" + settings_.scope;

    // The rows the action changes, and the number's valid rows.
    int64_t toChange = 0;
    int64_t live = 0;
    // With flags 0, 0 and 1 stored, voiding finds toChange 2 and live 2; taking back finds
    // toChange 1 and live 2, which refuseRevive turns down. An empty number skips the query and
    // leaves both at 0.
    if (!number.empty()) {
        tx.selectInto(
            "select sum(case when bz_zuofei <> :f then 1 else 0 end), "
            "sum(case when bz_zuofei = 0 then 1 else 0 end)" +
                rows,
            {vt::Value(flag), vt::Value(number)}, {&toChange, &live});
        if (tx.SQLCode.value_or(-1) == -1) {
            policy_dberror(tx);
            tx.rollback();
            reload();
            return;
        }
    }
    const char* message = notFound;
    if (toChange > 0 && !(settings_.refuseRevive && flag == 0 && live > 0)) {
        tx.execute(std::string("update ") + settings_.table + " set bz_zuofei = :f where baoxiandanhao = :n" +
                       settings_.scope,
                   {vt::Value(flag), vt::Value(number)});
        message = tx.SQLCode.value_or(-1) == 0 && tx.SQLNRows > 0 ? done : failed;
    }
    // Compares pointers, which works because message was assigned from done itself; a text built
    // anew would not match.
    if (message == done) {
        if (tx.commit() != 0) message = failed;
    } else {
        // Also ends the transaction when nothing but the count was run.
        tx.rollback();
    }
    vt::MessageBox("提示", message);
    reload();
}

void number_void_window::deleteCurrentRow() {
    if (settings_.liveViewDeleteRefusal && rb_1->checked()) {
        vt::MessageBox("提示", settings_.liveViewDeleteRefusal);
        return;
    }
    const long row = dw_1->getRow();
    if (row <= 0) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    // Where liveViewDeleteRefusal is null, this test alone keeps a valid row from being deleted.
    if (dw_1->getItem(row, "bz_zuofei").toInt64() == 0) {
        vt::MessageBox("提示", "该条记录未作废！不能在删除");
        return;
    }
    if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo) ==
        1) {
        vt::Transaction& tx = vt::sqlca();
        // deleteRow only takes the row out of the buffer; update sends the delete to the database.
        // After a rollback, reload below brings the row back to the list.
        dw_1->deleteRow(row);
        if (dw_1->update() == 1) {
            tx.commit();
        } else {
            tx.rollback();
        }
    }
    reload();
}
