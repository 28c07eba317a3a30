/*
 * Generates a year's fee schedules for the vehicles of a chosen status. The hidden grid dw_1 is
 * the data source: wf_generate loads it by status, turns its rows into plan_row entries and hands
 * the whole set to schedule_write_all, with a question for the case that the year has schedules
 * already. Nothing is written before a year is chosen and the grid has rows. The run uses the
 * shared transaction vt::sqlca(), and its outcome picks the message.
 */
#include "w_dueroll_auto_setting.h"

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "schedule_store.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

vt::DropDownListBox* pickList(vt::Window& w, const char* name, vt::Rect r, std::vector<std::string> items,
                              int tab) {
    auto* list = w.add<vt::DropDownListBox>(name, r);
    list->setFont("宋体", -12);
    for (const std::string& item : items) list->addItem(item);
    list->setText("");  // nothing chosen at open
    list->setTabOrder(tab);
    return list;
}

vt::StaticText* label(vt::Window& w, const char* name, vt::Rect r, const char* text) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -12);
    return st;
}

}  // namespace

w_dueroll_auto_setting::w_dueroll_auto_setting() : w_dueroll_auto_setting(Kind{}) {}

w_dueroll_auto_setting::w_dueroll_auto_setting(const Kind& kind) : kind_(kind) {
    setClassName(kind.className);
    setWindowType(vt::WindowType::Main);
    setTitle("批量生成车辆每月服务费");
    resize(kind.width, kind.height);
    setCenter(true);
    setBackColor(67108864);

    dw_1 = add<vt::DataWindow>("dw_1", {20, 20, 200, 100});
    dw_1->setDataObject("dw_guakaodeng_xin_view_auto_seting");
    dw_1->setVisible(false);
    cb_2 = add<vt::CommandButton>("cb_2", {1150, 960, 400, 112});
    cb_2->setText("关 闭");
    cb_2->setFont("宋体", -12);
    cb_2->setTabOrder(50);
    cb_1 = add<vt::CommandButton>("cb_1", {550, 960, 400, 112});
    cb_1->setText("批量生成");
    cb_1->setFont("宋体", -12);
    cb_1->setTabOrder(40);
    // The tab numbers, not the order of creation, set the path of the keyboard: fee type 10, year
    // 20, status 30, generate 40, close 50.
    ddplb_3 = pickList(*this, "ddplb_3", {960, 620, 800, 500},
                       {"全部车辆", "正常经营", "已抵押", "已注销", "已报停"}, 30);
    std::vector<std::string> years;
    for (int y = 2011; y <= 2050; ++y) years.push_back(std::to_string(y));
    ddplb_2 = pickList(*this, "ddplb_2", {960, 420, 800, 600}, years, 20);
    ddplb_1 = pickList(*this, "ddplb_1", {960, 220, 800, 300}, {"服务费"}, 10);
    ddplb_1->setAllowEdit(true);
    st_4 = label(*this, "st_4", {260, 632, 680, 72}, "请选择车辆状态：");
    st_3 = label(*this, "st_3", {260, 432, 680, 72}, "请选择费用年份：");
    st_2 = label(*this, "st_2", {260, 232, 680, 72}, "请选择费用类型：");
    gb_1 = add<vt::GroupBox>("gb_1", {150, 80, 1800, 800});
    gb_1->setText("自动生成车辆管理费");
    gb_1->setFont("宋体", -12);

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        // wf_generate turns 全部车辆 into the same %% pattern, so the window opens on the rows that
        // choice would load.
        dw_1->retrieve({vt::Value("%%")});
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_generate(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_dueroll_auto_setting::wf_generate() {
    const std::string year = vt::Trim(ddplb_2->text());
    if (year.empty()) {
        vt::MessageBox(vt::globals().get("gs_tishi").toString(), "请选择生成费用的年份后再点保存");
        return;
    }
    std::string status = ddplb_3->text();
    if (status == "全部车辆") status = "%%";
    vt::Transaction& tx = vt::sqlca();
    dw_1->setTransObject(tx);
    dw_1->retrieve({vt::Value(status)});
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "无数据,不能批量生成服务费");
        return;
    }
    const long yearwhich = std::stol(year);
    std::vector<plan_row> rows;
    for (long r = 1; r <= dw_1->rowCount(); ++r) {
        // A vehicle without an amount is not skipped: null counts as 0 and still makes a row.
        // Under the monthly plan a fee of 1000.00 gives eleven months of 83.33 (916.63) and 83.37
        // in December.
        const vt::Value fee = dw_1->getItem(r, "管理费金额");
        rows.push_back({static_cast<long>(dw_1->getItem(r, "id").toInt64()),
                        dw_1->getItem(r, "车牌号码").toString(), 1, yearwhich,
                        schedule_split(*kind_.plan, fee.isNull() ? vt::Decimal(0) : fee.toDecimal())});
    }
    // An empty result means that the count itself failed, which is kept apart from a count of 0.
    const std::optional<long> stored = schedule_count_year(tx, *kind_.plan, yearwhich);
    std::string refusal;
    // Only one arm is evaluated, so *stored is read only after a count that succeeded; a failed
    // count rolls back and yields Failed through the comma operator.
    const schedule_written outcome =
        !stored
            ? (tx.rollback(), schedule_written::Failed)
            : schedule_write_all(
                  tx, *kind_.plan, rows, *stored > 0,
                  [] {
                      // The second button, No, is the default, so a stray Enter does not agree to
                      // the replacement; only Yes returns 1 and makes the answer true.
                      return vt::MessageBox(
                                 "提示信息",
                                 "您要生成费用的年份，已有车辆应缴记录，继续操作将删除初始化管理费应缴和已交"
                                 "记录，并重新生成,你确定要继续吗?",
                                 vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo, 2) == 1;
                  },
                  &refusal);
    if (outcome == schedule_written::Refused) vt::MessageBox("提示", refusal, vt::MsgIcon::Exclamation);
    if (outcome == schedule_written::Saved) vt::MessageBox("提示", "批量生成车辆服务费成功！");
    if (outcome == schedule_written::Failed) vt::MessageBox("提示", "批量生成车辆服务费失败！");
}
