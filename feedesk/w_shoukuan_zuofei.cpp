#include "w_shoukuan_zuofei.h"

#include "sql/transaction.h"
#include "window/center.h"

namespace {

list_frame_settings zuofei_settings() {
    using Role = list_frame_button::Role;
    return {
        .className = "w_shoukuan_zuofei",
        .title = "收款凭证作废",
        .width = 4759,
        .height = 2580,
        .grid = {69, 324, 4535, 1908},
        .ruleY = 268,
        .buttonsY = 2296,
        .dataObject = "d_fanpiao_zuofei",
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = "收款凭证明细打印",
        .printTitleLine = 2,
        .buttons = {{"cb_3", "[F3]查询信息", 1742, 370, Role::Query},
                    {"cb_查询", "[F4]删除信息", 2112, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2473, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2843, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3232, 366, Role::Exit}},
    };
}

constexpr const char* kNotFound = "该发票号不存在或已经作废,请核实!";

}  // namespace

w_shoukuan_zuofei::w_shoukuan_zuofei() : list_frame(zuofei_settings()) {
    st_1 = add<vt::StaticText>("st_1", {9, 28, 1070, 124});
    st_1->setText("  作废收款凭证");
    st_1->setFont("Arial", -20);
    rb_1 = add<vt::RadioButton>("rb_1", {1531, 76, 457, 92});
    rb_1->setText("未作废");
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {2007, 80, 457, 92});
    rb_2->setText("已作废");
    st_2 = add<vt::StaticText>("st_2", {1102, 200, 818, 72});
    st_2->setText("请输入要作废的发票号：");
    sle_fapiaohao = add<vt::SingleLineEdit>("sle_fapiaohao", {1888, 188, 357, 92});
    sle_fapiaohao->setTabOrder(1);
    cb_1 = add<vt::CommandButton>("cb_1", {2354, 184, 361, 108});
    cb_1->setText("作废");
    cb_2 = add<vt::CommandButton>("cb_2", {2757, 184, 379, 108});
    cb_2->setText("取消作废");
    for (vt::Control* c : std::initializer_list<vt::Control*>{rb_1, rb_2, st_2, sle_fapiaohao, cb_1, cb_2})
        c->setFont("Arial", -12);
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_1, rb_1, rb_2, st_2})
        c->setBackColor(vt::kButtonFace);
    // The number row reaches down over the rule.
    for (vt::Control* c : std::initializer_list<vt::Control*>{sle_fapiaohao, cb_1, cb_2}) c->bringToTop();

    rb_1->on("clicked", [this](vt::Args&) { wf_list(0); });
    rb_2->on("clicked", [this](vt::Args&) { wf_list(1); });
    cb_1->on("clicked", [this](vt::Args&) { wf_zuofei(false); });
    cb_2->on("clicked", [this](vt::Args&) { wf_zuofei(true); });
}

void w_shoukuan_zuofei::wf_list(int state) {
    wf_set_arguments({vt::Value(state)});
    wf_retrieve();
}

// The voucher leaves the state it is in (bz_zuofei <> target) for the target state: the receipt row
// first, guarded by its state, so that two clerks cannot move the arrears of one voucher twice.
void w_shoukuan_zuofei::wf_zuofei(bool restore) {
    const std::string text = sle_fapiaohao->text();
    if (text.empty()) {
        vt::MessageBox("提醒", "发票号不能为空请输入发票号码");
        return;
    }
    const vt::Value n(vt::Long(text));
    const vt::Value target(restore ? 0 : 1);
    vt::Transaction& tx = vt::sqlca();
    int32_t found = 0;
    vt::Value owing;
    vt::Value vehicle;
    tx.selectInto(
        "select fapiaohao, qiankuan, danganhao from fapiaomingxi where fapiaohao = :n and bz_zuofei <> "
        ":target",
        {n, target}, {&found, &owing, &vehicle});
    if (found < 1) {
        tx.rollback();
        vt::MessageBox("提示", kNotFound);
    } else {
        bool ok = tx.execute(
                      "update fapiaomingxi set bz_zuofei = :target where fapiaohao = :n and "
                      "bz_zuofei <> :target",
                      {target, n}) == 0;
        ok =
            ok && tx.execute("update shoukuan set bz_zuofei = :target where fapiaohao = :n and bz_guding = 0",
                             {target, n}) >= 0;
        const vt::Decimal q = owing.isNull() ? vt::Decimal(0) : owing.toDecimal();
        if (ok && q > vt::Decimal(0)) {
            ok = tx.execute("update qiankuanmingxi set bz_zuofei = :target where fapiaohao = :n",
                            {target, n}) >= 0 &&
                 tx.execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + :q where id = :d",
                            {vt::Value(restore ? q : -q), vehicle}) >= 0;
        }
        if (ok && tx.commit() == 0) {
            vt::MessageBox("提示", "作废成功!");
        } else {
            tx.rollback();
            vt::MessageBox("提示", "作废失败!");
        }
    }
    // Back to the receipts in force, as the window opened.
    if (settings().center) vt::window_center(this);
    rb_1->setChecked(true);
    wf_list(0);
}

bool w_shoukuan_zuofei::wf_delete_allowed(long row) {
    const vt::Value state = dw_1->getItem(row, "bz_zuofei");
    if (!state.isNull() && state.toInt64() == 0) {
        vt::MessageBox("提示", "该条记录未作废！不能在删除");
        return false;
    }
    return true;
}

// The void arrears rows and void lines of the voucher, then its receipt row through the list.
bool w_shoukuan_zuofei::wf_delete_row(long row) {
    vt::Transaction& tx = vt::sqlca();
    const vt::Value n = dw_1->getItem(row, "fapiaohao");
    return tx.execute("delete from qiankuanmingxi where fapiaohao = :n and bz_zuofei = 1", {n}) >= 0 &&
           tx.execute("delete from shoukuan where fapiaohao = :n and bz_zuofei = 1", {n}) >= 0 &&
           list_frame::wf_delete_row(row);
}
