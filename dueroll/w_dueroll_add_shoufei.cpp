#include "w_dueroll_add_shoufei.h"

#include "dues_charge.h"
#include "entry_form.h"
#include "host_globals.h"
#include "platform/platform.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "text/text.h"
#include "value_text.h"

namespace {

// A box's text read as a whole number; 0 for anything else.
int64_t wholeNumber(const vt::SingleLineEdit* box) {
    return vehicle_lookup::wholeNumber(box->text());
}

vt::StaticText* text(vt::Window& w, const char* name, vt::Rect r, const char* caption) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(caption);
    st->setFont("宋体", -9);
    return st;
}

vt::SingleLineEdit* periodBox(vt::Window& w, const char* name, vt::Rect r, int tab) {
    auto* sle = w.add<vt::SingleLineEdit>(name, r);
    sle->setFont("宋体", -9);
    sle->setTabOrder(tab);
    return sle;
}

vt::CommandButton* arrow(vt::Window& w, const char* name, vt::Rect r, bool up, int tab) {
    auto* cb = w.add<vt::CommandButton>(name, r);
    cb->setText(up ? "▲" : "▼");
    cb->setFont("宋体", -9);
    cb->setTabOrder(tab);
    return cb;
}

// A year box stepped by one.
void stepYear(vt::SingleLineEdit* year, int step) {
    year->setText(std::to_string(wholeNumber(year) + step));
}

// A month box stepped by one; only 12 (going up) and 1 (going down) wrap, carrying into the year box.
void stepMonth(vt::SingleLineEdit* month, vt::SingleLineEdit* year, int step) {
    const int64_t m = wholeNumber(month);
    if (m == (step > 0 ? 12 : 1)) {
        month->setText(step > 0 ? "1" : "12");
        year->setText(vt::String(vt::Value(wholeNumber(year) + step), "00"));
    } else {
        month->setText(vt::String(vt::Value(m + step), "00"));
    }
}

}  // namespace

w_dueroll_add_shoufei::w_dueroll_add_shoufei()
    : dues_charge_window({
          .className = "w_dueroll_add_shoufei",
          .planList = "dw_dueroll_add_lluru_ist",
          .planListHeight = 1068,
          .archiveLabel = {3191, 160, 389, 76},
          .archiveBox = {3575, 144, 517, 108},
      }) {
    st_13 = lookup_label(*this, "st_13", {2103, 164, 475, 76}, "其   它:", 8388608);
    sle_qita = lookup_box(*this, "sle_qita", {2583, 148, 594, 108}, 30);
    gb_2 = add<vt::GroupBox>("gb_2", {96, 2112, 2235, 212});
    gb_2->setText("请选择收取管理费的月份");
    gb_2->setFont("宋体", -9);
    st_10 = text(*this, "st_10", {233, 2212, 302, 68}, "开始日期：");
    sle_nian1 = periodBox(*this, "sle_nian1", {558, 2184, 224, 96}, 100);
    cb_7 = arrow(*this, "cb_7", {791, 2176, 73, 52}, true, 90);
    cb_6 = arrow(*this, "cb_6", {791, 2236, 73, 52}, false, 90);
    st_12 = text(*this, "st_12", {869, 2204, 101, 64}, "年");
    sle_yue1 = periodBox(*this, "sle_yue1", {978, 2184, 123, 96}, 100);
    cb_5 = arrow(*this, "cb_5", {1111, 2176, 73, 52}, true, 90);
    cb_4 = arrow(*this, "cb_4", {1111, 2236, 73, 52}, false, 90);
    st_15 = text(*this, "st_15", {1193, 2200, 270, 68}, "月1日起-");
    sle_nian2 = periodBox(*this, "sle_nian2", {1467, 2180, 224, 96}, 100);
    cb_9 = arrow(*this, "cb_9", {1705, 2172, 73, 52}, true, 100);
    cb_8 = arrow(*this, "cb_8", {1705, 2232, 73, 52}, false, 110);
    st_4 = text(*this, "st_4", {1783, 2200, 101, 64}, "年");
    sle_yue2 = periodBox(*this, "sle_yue2", {1888, 2180, 123, 96}, 110);
    cb_11 = arrow(*this, "cb_11", {2021, 2172, 73, 52}, true, 110);
    cb_10 = arrow(*this, "cb_10", {2021, 2232, 73, 52}, false, 120);
    st_5 = text(*this, "st_5", {2103, 2200, 210, 64}, "月底");
    st_6 = text(*this, "st_6", {3378, 2192, 306, 68}, "收费金额：");
    st_6->setFont("Arial", -9);
    sle_1 = periodBox(*this, "sle_1", {3671, 2164, 530, 104}, 90);
    sle_1->setFont("Arial", -9);
    sle_1->setText("0.00");
    st_8 = text(*this, "st_8", {4219, 2180, 114, 76}, "元");
    st_8->setFont("Arial", -9);

    const std::string tishi = textOf(vt::globals().get("gs_tishi"));
    lookup_.nameBox(sle_chehao, "table_车辆登记表", "车牌号码", "车号尾数", tishi,
                    "车辆库中没有该车号的记录,请核实!", vehicle_lookup::Match::Contains);
    lookup_.nameBox(sle_chezhu, "chedui_cheliang", "chezhu", "车主姓名", tishi,
                    "车辆库中没有该车主的记录,请核实!", vehicle_lookup::Match::Contains);
    lookup_.nameBox(sle_qita, "chedui_cheliang", {"lianxidianhua", "lianxidianhua2", "fadongjihao"}, "其它",
                    tishi, "车辆库中没有该电话的记录,请核实!", vehicle_lookup::Match::Contains);
    lookup_.idBox(sle_id, tishi, "车辆库中没有该档案的记录,请核实!");

    // The period starts as the workstation's current month alone.
    on("open", [this](vt::Args&) {
        const vt::Date today = vt::Today();
        for (vt::SingleLineEdit* year : {sle_nian1, sle_nian2}) year->setText(std::to_string(today.year()));
        for (vt::SingleLineEdit* month : {sle_yue1, sle_yue2})
            month->setText(vt::String(vt::Value(static_cast<int64_t>(today.month())), "00"));
    });
    amount_ = entry_boxes({sle_1});
    entry_leave_question(
        this, vt::sqlca(), [this] { return amount_.changed(); }, [this] { return wf_save(); });
    cb_7->on("clicked", [this](vt::Args&) { stepYear(sle_nian1, 1); });
    cb_6->on("clicked", [this](vt::Args&) { stepYear(sle_nian1, -1); });
    cb_5->on("clicked", [this](vt::Args&) { stepMonth(sle_yue1, sle_nian1, 1); });
    cb_4->on("clicked", [this](vt::Args&) { stepMonth(sle_yue1, sle_nian1, -1); });
    cb_9->on("clicked", [this](vt::Args&) { stepYear(sle_nian2, 1); });
    cb_8->on("clicked", [this](vt::Args&) { stepYear(sle_nian2, -1); });
    cb_11->on("clicked", [this](vt::Args&) { stepMonth(sle_yue2, sle_nian2, 1); });
    cb_10->on("clicked", [this](vt::Args&) { stepMonth(sle_yue2, sle_nian2, -1); });
    cb_2->on("clicked", [this](vt::Args&) { wf_save(); });
}

// The whole amount lands on the start month; the end year only refuses a period across two years.
bool w_dueroll_add_shoufei::wf_save() {
    vt::Transaction& tx = vt::sqlca();
    const std::string plate = textOf(dw_1->getItem(1, "车牌号码"));
    const long year = static_cast<long>(wholeNumber(sle_nian1));
    const long month = static_cast<long>(wholeNumber(sle_yue1));
    const vt::Decimal amount = vt::Decimal::parse(vt::Trim(sle_1->text())).value_or(vt::Decimal());
    const char* refusal = nullptr;
    // Less than one yuan is refused, though the message speaks of 0.
    if (amount < vt::Decimal(1)) {
        refusal = "预缴记录必须大于0再保存,请核实!";
    } else if (plate.empty()) {
        refusal = " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!";
    } else if (wholeNumber(sle_nian1) != wholeNumber(sle_nian2)) {
        refusal =
            "由于您生成的缴款计划是按年生成的，不能跨年度缴费,"
            "请选择同一年度进行缴费，如果有跨年度的先交到第一年12月"
            "再从次年一月开始收费!";
    }
    if (refusal) {
        vt::MessageBox("提示", refusal);
        return false;
    }
    // The plan and the plate are read under the charge's locks, never before them.
    dues_charge charge{.plate = plate,
                       .owner = textOf(dw_1->getItem(1, "车主姓名")),
                       .year = year,
                       .userid = str_sys.userid,
                       .collector = textOf(vt::globals().get("gs_yhmc"))};
    wf_listed_plan(charge, vt::Value(static_cast<int64_t>(year)));
    const money_answer<std::string> r =
        money_commit(tx, dues_charge_start_month(tx, kMonthlyDues, charge, month, amount));
    vt::MessageBox("提示", dues_charge_text(r));
    if (!r.ok()) return false;
    amount_.stored();
    dw_luru->setTransObject(tx);
    dw_luru->retrieve({vt::Value(plate)});
    return true;
}
