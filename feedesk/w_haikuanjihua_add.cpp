#include "w_haikuanjihua_add.h"

#include <string>

#include "entry_form.h"
#include "f_failure_box.h"
#include "form_controls.h"
#include "frame_colours.h"
#include "host_globals.h"
#include "next_key.h"
#include "owner_loan.h"
#include "row_guard.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "value_text.h"

namespace {

// The most instalments one plan holds.
constexpr long kMostInstalments = 999;

const owner_loan_labels kLabels{"w_haikuanjihua_add", "车主借款登记", "车主借款登记",
                                "车号号码:",          "档案号:",      "退出"};

vt::StaticText* label(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -10);
    st->setTextColor(kNavy);
    return st;
}

vt::SingleLineEdit* box(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab) {
    auto* e = w.add<vt::SingleLineEdit>(name, r);
    e->setText(text);
    e->setFont("宋体", -10);
    e->setTabOrder(tab);
    entry_box_colours(e);
    return e;
}

// A date a picker shows; null when it shows none.
vt::Value pickedDay(const uo_comctl_datetime* picker) {
    const vt::Value v = picker->of_getdate();
    return v.isNull() ? v : vt::Value(v.toDateTime().date());
}

}  // namespace

w_haikuanjihua_add::w_haikuanjihua_add() : owner_loan_window(kLabels, 4760, 2480) {
    st_10 = label(*this, "st_10", {40, 890, 270, 72}, "借款日期:");
    uo_1 = add<uo_comctl_datetime>("uo_1", {310, 878, 480, 84});
    uo_1->setTabOrder(40);
    st_12 = label(*this, "st_12", {830, 890, 330, 72}, "借款项目：");
    sle_qiankuanxiangmu = box(*this, "sle_qiankuanxiangmu", {1170, 878, 1200, 88}, "", 50);
    sle_qiankuanxiangmu->setLimit(500);
    st_13 = label(*this, "st_13", {2420, 890, 270, 72}, "总欠款：");
    sle_zongqiankuan = box(*this, "sle_zongqiankuan", {2700, 878, 400, 88}, "0", 60);
    st_3 = label(*this, "st_3", {3150, 890, 200, 72}, "期数：");
    sle_qishu = box(*this, "sle_qishu", {3350, 878, 200, 88}, "1", 70);
    st_5 = label(*this, "st_5", {40, 1000, 420, 72}, "首次还款日期:");
    uo_2 = add<uo_comctl_datetime>("uo_2", {460, 988, 480, 84});
    uo_2->setTabOrder(80);
    st_4 = label(*this, "st_4", {980, 1000, 290, 72}, "间隔(月):");
    sle_jiange = box(*this, "sle_jiange", {1270, 988, 200, 88}, "1", 90);
    st_2 = label(*this, "st_2", {1490, 1000, 460, 72}, "（请填写整数）");
    cb_1 = form_button(*this, "cb_1", {3700, 870, 400, 104}, "生成计划", 100);
    placeList({20, 1110, 2600, 1110}, {4320, 2260, 380, 104}, "退出");
    dw_list->setTabOrder(110);
    dw_haikuanjihua_mingxi_luru =
        add<vt::DataWindow>("dw_haikuanjihua_mingxi_luru", {2640, 1110, 2060, 1110});
    dw_haikuanjihua_mingxi_luru->setDataObject("d_haikuanjihua_mingxi_luru");
    dw_haikuanjihua_mingxi_luru->setScrollBars(true, true);
    dw_haikuanjihua_mingxi_luru->setTabOrder(120);
    dw_haikuanjihua = add<vt::DataWindow>("dw_haikuanjihua", {20, 1110, 100, 100});
    dw_haikuanjihua->setDataObject("d_haikuanjihua_update");
    dw_haikuanjihua->setVisible(false);
    dw_mingxi = add<vt::DataWindow>("dw_mingxi", {20, 1110, 100, 100});
    dw_mingxi->setDataObject("d_haikuanjihua_mingxi_update");
    dw_mingxi->setVisible(false);
    cb_2 = form_button(*this, "cb_2", {3520, 2260, 380, 104}, "生成凭证", 130);
    cb_save = form_button(*this, "cb_save", {3920, 2260, 380, 104}, "保  存", 140);
    cb_save->setEnabled(false);
    cb_exit->setTabOrder(150);

    cb_1->on("clicked", [this](vt::Args&) { wf_plan(); });
    cb_2->on("clicked", [this](vt::Args&) { wf_voucher(); });
    cb_save->on("clicked", [this](vt::Args&) { wf_save(); });

    // The saved loan is the plan on screen: an edit of anything the voucher was made from drops it.
    for (vt::SingleLineEdit* e : {sle_qiankuanxiangmu, sle_zongqiankuan, sle_qishu}) {
        e->bindEvent("ue_enchang", vt::EventId::EnChange);
        e->on("ue_enchang", [this](vt::Args&) { dropVoucher(); });
    }
    uo_1->on("valuechanged", [this](vt::Args&) { dropVoucher(); });
    dw_haikuanjihua_mingxi_luru->on("itemchanged", [this](vt::Args&) -> vt::Value {
        dropVoucher();
        return 0;
    });

    terms_ = entry_boxes({sle_qiankuanxiangmu, sle_zongqiankuan, sle_qishu, sle_jiange});
    for (uo_comctl_datetime* day : {uo_1, uo_2}) terms_.watch([day] { return textOf(day->of_getdate()); });
    on("open", [this](vt::Args&) { terms_.stored(); });
    entry_leave_question(
        this, vt::sqlca(), [this] { return terms_.changed() || dw_haikuanjihua_mingxi_luru->rowCount() > 0; },
        [this] {
            if (!cb_save->enabled()) wf_voucher();
            return cb_save->enabled() && wf_save();
        });
}

void w_haikuanjihua_add::dropVoucher() {
    dw_haikuanjihua->reset();
    dw_mingxi->reset();
    cb_save->setEnabled(false);
}

void w_haikuanjihua_add::wf_panel_emptied() {
    dropVoucher();
}

void w_haikuanjihua_add::wf_plan() {
    const vt::Value plate = dw_1->getItem(1, "车牌号码");
    if (textOf(plate).empty()) {
        vt::MessageBox("提示", "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        sle_chehao->setFocus();
        return;
    }
    if (sle_qiankuanxiangmu->text().empty()) {
        vt::MessageBox("提示", "请输入欠费项目!");
        sle_qiankuanxiangmu->setFocus();
        return;
    }
    if (sle_zongqiankuan->text().empty() || vt::Long(sle_zongqiankuan->text()) <= 0) {
        vt::MessageBox("提示", "请输入总欠款!");
        sle_zongqiankuan->setFocus();
        return;
    }
    if (dw_haikuanjihua_mingxi_luru->rowCount() > 0 &&
        vt::MessageBox("提示", "已经生成有还款计划,是否要清空原有数据重新录入?", vt::MsgIcon::Question,
                       vt::MsgButtons::YesNo, 2) != 1)
        return;
    if (sle_qishu->text().empty()) {
        vt::MessageBox("提示", "请输入期数!");
        sle_qishu->setFocus();
        return;
    }
    // Read whole, without wrapping: a count or an interval too large for a plan is refused, never
    // folded into a small one.
    const vt::Decimal qishu = vt::Dec(sle_qishu->text());
    if (qishu < vt::Decimal(1)) {
        vt::MessageBox("提示", "请输入正确的期数,必需大于0!");
        return;
    }
    if (qishu > vt::Decimal(kMostInstalments)) {
        vt::MessageBox("提示", "请输入正确的期数,不能大于" + std::to_string(kMostInstalments) + "!");
        sle_qishu->setFocus();
        return;
    }
    const long ll_qishu = vt::Long(sle_qishu->text());
    const vt::Decimal jiange = vt::Dec(sle_jiange->text());
    if (jiange < vt::Decimal(1)) {
        vt::MessageBox("提示", "请输入正确的间隔月份,必需大于0!");
        sle_jiange->setFocus();
        return;
    }
    const vt::Value first = pickedDay(uo_2);
    if (first.isNull()) {
        vt::MessageBox("提示", "请输入首次还款日期!");
        return;
    }
    // The last instalment falls due within the calendar (9999-12-31 at the latest).
    const vt::Date day = first.toDate();
    const vt::Decimal lastMonth = vt::Decimal(static_cast<long long>(day.year()) * 12 + day.month() - 1) +
                                  vt::Decimal(ll_qishu - 1) * jiange;
    if (lastMonth > vt::Decimal(9999LL * 12 + 11)) {
        vt::MessageBox("提示", "请输入正确的间隔月份,最后一期还款日期不能晚于9999-12-31!");
        sle_jiange->setFocus();
        return;
    }
    const long ll_jiange = vt::Long(sle_jiange->text());
    dw_haikuanjihua_mingxi_luru->reset();
    dropVoucher();
    for (const owner_loan_instalment& line :
         owner_loan_plan(vt::Dec(sle_zongqiankuan->text()), ll_qishu, day, ll_jiange)) {
        const long row = dw_haikuanjihua_mingxi_luru->insertRow(0);
        dw_haikuanjihua_mingxi_luru->setItem(row, "id", vt::Value(line.qihao));
        dw_haikuanjihua_mingxi_luru->setItem(row, "qihao", vt::Value(line.qihao));
        dw_haikuanjihua_mingxi_luru->setItem(row, "chezhuname", dw_1->getItem(1, "车主姓名"));
        dw_haikuanjihua_mingxi_luru->setItem(row, "tele", dw_1->getItem(1, "联系电话"));
        dw_haikuanjihua_mingxi_luru->setItem(row, "mobil", dw_1->getItem(1, "电话号码2"));
        dw_haikuanjihua_mingxi_luru->setItem(row, "qiankuanxiangmu", vt::Value(sle_qiankuanxiangmu->text()));
        dw_haikuanjihua_mingxi_luru->setItem(row, "jine", vt::Value(line.jine));
        dw_haikuanjihua_mingxi_luru->setItem(row, "jihuahaikuanriqi", vt::Value(vt::DateTime(line.date, {})));
    }
}

void w_haikuanjihua_add::wf_voucher() {
    vt::DataWindow* plan = dw_haikuanjihua_mingxi_luru;
    const long rows = plan->rowCount();
    if (rows == 0) {
        vt::MessageBox("提示", "请先进行[生成计划]，然后录入每期还款金额!");
        return;
    }
    const long qishu = vt::Long(sle_qishu->text());
    if (rows != qishu) {
        vt::MessageBox("提示", "[生成计划]期数为" + std::to_string(rows) +
                                   ",与实际计划数不相同,请核实或者重新生成计划!");
        return;
    }
    plan->acceptText();
    vt::Decimal total;
    for (long r = 1; r <= rows; ++r) {
        const vt::Value jine = plan->getItem(r, "jine");
        if (jine.isNull() || jine.toDecimal().sign() <= 0) {
            vt::MessageBox("提示", "请先录入第 [" + textOf(plan->getItem(r, "qihao")) + "]期计划还款金额!");
            return;
        }
        total = total + jine.toDecimal();
    }
    const vt::Decimal loanTotal = vt::Dec(sle_zongqiankuan->text());
    if (total != loanTotal) {
        vt::MessageBox("提示", "[每期还款金额]合计" + total.normalized().toString() + "与 [计划还款总额]" +
                                   sle_zongqiankuan->text() + "不相同,请核实!");
        return;
    }
    const vt::Value plate = dw_1->getItem(1, "车牌号码");
    if (textOf(plate).empty()) {
        vt::MessageBox("提示", "请输入车号或车辆档案号!", vt::MsgIcon::Exclamation);
        return;
    }
    const vt::Value lent = pickedDay(uo_1);
    if (lent.isNull()) {
        vt::MessageBox("提示", "请输入借款日期!");
        return;
    }
    // The numbers shown here are provisional: the save takes the final ones.
    vt::Transaction& tx = vt::sqlca();
    const long loanId = next_key_provisional(tx, "cheliang_haikuanjihua", "id");
    long lineId = next_key_provisional(tx, "cheliang_haikuanjihua_mingxi", "id");
    tx.rollback();
    const vt::Value vehicle = dw_1->getItem(1, "id");
    const vt::Value operatorName(textOf(vt::globals().get("ls_czymc")));
    const vt::Value item(sle_qiankuanxiangmu->text());
    dw_haikuanjihua->setTransObject(tx);
    dw_haikuanjihua->reset();
    dw_haikuanjihua->insertRow(0);
    dw_haikuanjihua->setItem(1, "id", vt::Value(loanId));
    dw_haikuanjihua->setItem(1, "danganhao", vehicle);
    dw_haikuanjihua->setItem(1, "chehao", plate);
    dw_haikuanjihua->setItem(1, "qiankuanxiangmu", item);
    dw_haikuanjihua->setItem(1, "zongqiankuan", vt::Value(loanTotal));
    dw_haikuanjihua->setItem(1, "yihaiqiankuan", vt::Value(vt::Decimal(0)));
    dw_haikuanjihua->setItem(1, "qishu", vt::Value(qishu));
    dw_haikuanjihua->setItem(1, "lururiqi", vt::Value(vt::DateTime(lent.toDate(), {})));
    dw_haikuanjihua->setItem(1, "bz_zuofei", vt::Value(0));
    dw_haikuanjihua->setItem(1, "caozuoyuan", operatorName);
    dw_mingxi->setTransObject(tx);
    dw_mingxi->reset();
    for (long r = 1; r <= rows; ++r, ++lineId) {
        const long row = dw_mingxi->insertRow(0);
        const vt::Value planned = plan->getItem(r, "jihuahaikuanriqi");
        dw_mingxi->setItem(row, "id", vt::Value(lineId));
        dw_mingxi->setItem(row, "parentid", vt::Value(loanId));
        dw_mingxi->setItem(row, "danganhao", vehicle);
        dw_mingxi->setItem(row, "chehao", plate);
        dw_mingxi->setItem(row, "qihao", plan->getItem(r, "qihao"));
        dw_mingxi->setItem(
            row, "jihuahaikuanriqi",
            planned.isNull() ? planned : vt::Value(vt::DateTime(planned.toDateTime().date(), {})));
        dw_mingxi->setItem(row, "jine", plan->getItem(r, "jine"));
        dw_mingxi->setItem(row, "bz_zuofei", vt::Value(0));
        dw_mingxi->setItem(row, "caozuoyuan", operatorName);
        dw_mingxi->setItem(row, "bz_yihaikuan", vt::Value(0));
        dw_mingxi->setItem(row, "haikuanriqi", vt::Value(""));
        dw_mingxi->setItem(row, "chezhuname", dw_1->getItem(1, "车主姓名"));
        dw_mingxi->setItem(row, "tele", dw_1->getItem(1, "联系电话"));
        dw_mingxi->setItem(row, "mobil", dw_1->getItem(1, "电话号码2"));
        dw_mingxi->setItem(row, "zongqishu", vt::Value(qishu));
        dw_mingxi->setItem(row, "qiankuanxiangmu", item);
    }
    vt::MessageBox("提示", "凭证生产成功，请点保存！");
    cb_save->setEnabled(true);
}

bool w_haikuanjihua_add::wf_save() {
    dw_mingxi->acceptText();
    dw_haikuanjihua->acceptText();
    money_result saved;
    {
        // A failure is told once, by the window's text with its reason.
        vt::Transaction& tx = vt::sqlca();
        const vt::ReportHold held(tx);
        saved = money_commit(tx, owner_loan_save(tx, dw_haikuanjihua->model(), dw_mingxi->model(),
                                                 plateReadFor(dw_haikuanjihua->getItem(1, "danganhao"))));
    }
    if (saved.state == money_result::status::changed) {
        row_changed_message();
        return false;
    }
    if (!saved.ok()) {
        // Everything stays for the retry, 保存 too.
        f_failure_box("提示", "数据提交失败！", saved.error);
        return false;
    }
    vt::MessageBox("提示", "保存成功！");
    dw_mingxi->reset();
    dw_haikuanjihua->reset();
    dw_haikuanjihua_mingxi_luru->reset();
    cb_save->setEnabled(false);
    terms_.stored();
    wf_luru(0);
    sle_chehao->setFocus();
    return true;
}
