#include "w_dueroll_add_zuofei.h"

#include <initializer_list>
#include <string>

#include "sql/transaction.h"
#include "text/text.h"

namespace {

list_frame_settings zuofei_settings(const w_dueroll_add_zuofei::Kind& kind) {
    using Role = list_frame_button::Role;
    return {
        .className = kind.className,
        .title = "服务费信息作废",
        .width = 4041,
        .height = 2120,
        .grid = {23, 300, 3986, 1540},
        .ruleY = 268,
        .buttonsY = 1890,
        .dataObject = kind.dataObject,
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = "服务费信息作废",
        .printTitleLine = 2,
        .underlinePrintTitle = false,
        .buttons = {{"cb_5", "[F5]查询信息", 2020, 370, Role::Query},
                    {"cb_查询", "[F5]删除信息", 2400, 370, Role::Own},
                    {"cb_保存", "[F5] 打印信息", 2780, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 3160, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3550, 366, Role::Exit}},
    };
}

void databaseError(vt::Transaction& tx) {
    vt::MessageBox("错误", "数据库错误!\n" + vt::maskPasswords(tx.SQLErrText), vt::MsgIcon::StopSign);
}

}  // namespace

w_dueroll_add_zuofei::w_dueroll_add_zuofei() : w_dueroll_add_zuofei(Kind{}) {}

w_dueroll_add_zuofei::w_dueroll_add_zuofei(const Kind& kind) : list_frame(zuofei_settings(kind)), kind_(kind) {
    setWindowType(vt::WindowType::Response);
    cb_1 = add<vt::CommandButton>("cb_1", {2380, 176, 300, 100});
    cb_1->setText("作废");
    cb_1->setTabOrder(20);
    st_1 = add<vt::StaticText>("st_1", {23, 24, 1000, 124});
    st_1->setText("服务费信息作废");
    st_1->setFont("宋体", -16, 700, true);
    st_1->setBorder(vt::StaticText::Border::Box);
    st_1->setBackColor(15780518);  // RGB(166,202,240)
    rb_1 = add<vt::RadioButton>("rb_1", {1200, 56, 400, 80});
    rb_1->setText("未作废");
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {1650, 56, 400, 80});
    rb_2->setText("已作废");
    st_2 = add<vt::StaticText>("st_2", {900, 192, 900, 72});
    st_2->setText("请输入要作废的自编号：");
    cb_3 = add<vt::CommandButton>("cb_3", {2720, 176, 360, 100});
    cb_3->setText("取消作废");
    cb_3->setTabOrder(30);
    sle_baoxiandanhao = add<vt::SingleLineEdit>("sle_baoxiandanhao", {1800, 180, 540, 92});
    sle_baoxiandanhao->setTabOrder(20);
    for (vt::Control* c : std::initializer_list<vt::Control*>{cb_1, rb_1, rb_2, st_2, cb_3})
        c->setFont("宋体", -12);
    for (vt::Control* c : std::initializer_list<vt::Control*>{sle_baoxiandanhao, cb_1, cb_3}) c->bringToTop();

    rb_1->on("clicked", [this](vt::Args&) { wf_refresh(); });
    rb_2->on("clicked", [this](vt::Args&) { wf_refresh(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_zuofei(false); });
    cb_3->on("clicked", [this](vt::Args&) { wf_zuofei(true); });
    button("cb_查询")->on("clicked", [this](vt::Args&) { wf_delete_schedule(); });
}

void w_dueroll_add_zuofei::wf_refresh() {
    wf_set_arguments({vt::Value(rb_2->checked() ? 1 : 0)});
    wf_retrieve();
}

// The schedule leaves the state it is in for the target state, guarded by that state, and the payments of
// its plate and year follow in the same unit of work.
void w_dueroll_add_zuofei::wf_zuofei(bool restore) {
    const std::string number = vt::Trim(sle_baoxiandanhao->text());
    const bool isNumber =
        !number.empty() && number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
    const vt::Value id(isNumber ? std::stol(number) : 0L);
    const vt::Value target(restore ? 0 : 1);
    vt::Transaction& tx = vt::sqlca();
    const std::string plans = kind_.plan->table, payments = kind_.plan->payments;
    vt::Value plate, year;
    tx.selectInto(
        "select chehao, yearwhich from " + plans + " where id = :n and coalesce(bz_zuofei, 0) <> :t",
        {id, target}, {&plate, &year});
    if (tx.SQLCode.value_or(-1) != 0) {
        const bool failed = tx.SQLCode.value_or(-1) < 0;
        if (failed) databaseError(tx);
        tx.rollback();
        if (!failed)
            vt::MessageBox("提示",
                           restore ? "该单号不存在或未被作废,请核实!" : "该自编号号不存在或已经作废,请核实!");
    } else {
        const bool ok =
            tx.execute("update " + plans + " set bz_zuofei = :t where id = :n and coalesce(bz_zuofei, 0) <> :t",
                       {target, id}) == 0 &&
            tx.execute(restore ? "update " + payments +
                                     " set bz_delete = 0, bz_ZUOFEI = 0 where chepaiNO = :p and jiaokuanyear = :y "
                                     "and bz_delete = 1"
                               : "update " + payments +
                                     " set bz_delete = 1, bz_ZUOFEI = 1 where chepaiNO = :p and jiaokuanyear = :y",
                       {plate, year}) >= 0;
        if (ok && tx.commit() == 0) {
            vt::MessageBox("提示", restore ? "取消作废成功!" : "作废成功!");
        } else {
            tx.rollback();
            vt::MessageBox("提示", restore ? "取消作废失败!" : "作废失败!");
        }
    }
    if (restore) rb_1->setChecked(true);
    wf_refresh();
}

void w_dueroll_add_zuofei::wf_delete_schedule() {
    if (rb_1->checked()) {
        vt::MessageBox("提示", "未作废记录不能删除，请先作废后再删除");
        return;
    }
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    const vt::Value state = dw_1->getItem(row, "bz_zuofei");
    if (state.isNull() || state.toInt64() == 0) {
        vt::MessageBox("提示", "该条记录未作废！不能在删除");
        return;
    }
    if (vt::MessageBox("注意", "是否真的删除当前行数据？删除记录后该车改年所有收取服务费记录也将清空",
                       vt::MsgIcon::Question, vt::MsgButtons::YesNo) == 1) {
        vt::Transaction& tx = vt::sqlca();
        const bool ok =
            tx.execute("delete from " + std::string(kind_.plan->payments) +
                           " where chepaiNO = :p and jiaokuanyear = :y",
                       {dw_1->getItem(row, "chehao"), dw_1->getItem(row, "yearwhich")}) >= 0 &&
            tx.execute("delete from " + std::string(kind_.plan->table) + " where id = :n and bz_zuofei = 1",
                       {dw_1->getItem(row, "id")}) == 0;
        if (!ok || tx.commit() != 0) {
            databaseError(tx);
            tx.rollback();
        }
    }
    wf_refresh();
}
