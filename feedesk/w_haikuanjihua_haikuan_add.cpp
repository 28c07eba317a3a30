#include "w_haikuanjihua_haikuan_add.h"

#include "entry_form.h"
#include "f_failure_box.h"
#include "form_controls.h"
#include "owner_loan.h"
#include "sql/transaction.h"

namespace {

const owner_loan_labels kLabels{
    "w_haikuanjihua_haikuan_add", "还款计划还款", " 还 款 计 划 还 款", "车号号码:", "档案号:", "退出"};

}  // namespace

w_haikuanjihua_haikuan_add::w_haikuanjihua_haikuan_add() : owner_loan_window(kLabels, 4626, 2776) {
    st_7->setBackColor(15780518);  // RGB(166, 202, 240)
    st_7->setBorder(vt::StaticText::Border::ShadowBox);
    st_9->setTextColor(128);
    st_3 = add<vt::StaticText>("st_3", {3397, 896, 343, 76});
    st_3->setText("还款时间:");
    st_3->setFont("宋体", -10);
    st_3->setTextColor(128);
    uo_1 = add<uo_comctl_datetime>("uo_1", {3771, 888, 475, 92});
    uo_1->setTabOrder(150);
    placeList({14, 984, 2560, 1452}, {3954, 2468, 361, 108}, "退出");
    dw_list->setTabOrder(240);
    cb_exit->setTabOrder(90);
    dw_haikuanjihua_mingxi_haikuan =
        add<vt::DataWindow>("dw_haikuanjihua_mingxi_haikuan", {2587, 984, 1998, 1452});
    dw_haikuanjihua_mingxi_haikuan->setDataObject("d_haikuanjihua_mingxi_haikuan");
    dw_haikuanjihua_mingxi_haikuan->setScrollBars(true, false);
    dw_haikuanjihua_mingxi_haikuan->setTabOrder(110);
    cb_save = form_button(*this, "cb_save", {3493, 2472, 361, 108}, "保  存", 100);
    cb_save->setEnabled(false);

    dw_list->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        if (row < 1) return;
        dw_haikuanjihua_mingxi_haikuan->setTransObject(vt::sqlca());
        dw_haikuanjihua_mingxi_haikuan->retrieve({dw_list->getItem(row, "id")});
        cb_save->setEnabled(dw_haikuanjihua_mingxi_haikuan->rowCount() > 0);
    });
    dw_haikuanjihua_mingxi_haikuan->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        const long row = a.toLong(0);
        const vt::Object* dwo = a.object(1);
        if (!dwo || dwo->name() != "bz_yihaikuan") return {};
        std::string stamp;
        if (a.text(2) == "1") {
            const vt::Value picked = uo_1->of_getdate();
            // A repayment ticked without its day would be stored as repaid on no day.
            if (picked.isNull()) {
                vt::MessageBox("提示", "请输入还款日期!");
                return vt::Value(2);
            }
            stamp = vt::String(picked, "yyyy-mm-dd");
        }
        dw_haikuanjihua_mingxi_haikuan->setItem(row, "haikuanriqi", vt::Value(stamp));
        return {};
    });
    cb_save->on("clicked", [this](vt::Args&) { wf_save(); });
    entry_leave_question(this, dw_haikuanjihua_mingxi_haikuan, [this] { return wf_save(); });
}

void w_haikuanjihua_haikuan_add::wf_luru(long ll_danganhao) {
    owner_loan_window::wf_luru(ll_danganhao);
    dw_haikuanjihua_mingxi_haikuan->setTransObject(vt::sqlca());
    dw_haikuanjihua_mingxi_haikuan->reset();
    cb_save->setEnabled(false);
}

bool w_haikuanjihua_haikuan_add::wf_save() {
    if (dw_haikuanjihua_mingxi_haikuan->rowCount() < 1) return true;
    if (dw_haikuanjihua_mingxi_haikuan->acceptText() != 1) return false;
    vt::Transaction& tx = vt::sqlca();
    const money_result result =
        money_commit(tx, owner_loan_repay(tx, dw_haikuanjihua_mingxi_haikuan->model()));
    const money_result::status state = result.state;
    switch (state) {
        case money_result::status::done:
            vt::MessageBox("提示", "保存成功！");
            break;
        case money_result::status::changed:  // told as changed meanwhile
            break;
        case money_result::status::refused:
        case money_result::status::failed:
            f_failure_box("提示", "数据提交失败！", result.error);
            return false;
    }
    owner_loan_window::wf_luru(0);
    dw_haikuanjihua_mingxi_haikuan->reset();
    sle_chehao->setFocus();
    cb_save->setEnabled(false);
    return state == money_result::status::done;
}
