/*
 * Builds the reminder board from the kPages table and serves its buttons. The constructor makes
 * one tab page, list and row of buttons for each table row, and the handlers carry the row's
 * index, by which the wf_ methods find the list and its settings again. The lists' constructor
 * events queue their reads in reads_, and the event that completes the count in constructed_ runs
 * them together. Filtering, printing, export and messaging are passed on to shared helpers with
 * the values of the page's row.
 */
#include "w_note_message.h"

#include <QTabWidget>

#include "dwcontrol/datawindow_control.h"
#include "host_services.h"
#include "list_output.h"
#include "reminder_handover.h"
#include "reminder_settings.h"
#include "sql/transaction.h"
#include "window/center.h"

namespace {

constexpr const char* kInsurance = "以下是你查询的车辆保险到期数据";
constexpr const char* kArrears = "以下是你查询的车辆欠费数据";
constexpr const char* kNotFound = "没有找到指定条件内容！\r\n现在重新显示所有内容！";

}  // namespace

// clang-format off
const std::array<w_note_message::Page, 10> w_note_message::kPages = {{
    {"tabpage_3", "商险到期提醒", "Help!", "dw_3", "dw_vazarad_daoqi_tixing", 101, false,
     "cb_41", "cb_4", "cb_2", "cb_3", kInsurance, 0, true, "电话号码2", "w_sms_vazarad_main"},
    {"tabpage_4", "强险到期提醒", "Question!", "dw_4", "dw_qiangzhibaoxian_daoqi_tixing", 108, false,
     "cb_40", "cb_5", "cb_6", "cb_7", kInsurance, 0, true, "电话号码2", "w_sms_vazarad_main"},
    {"tabpage_5", "营运证到期提醒", "Find!", "dw_5", "dw_yingyunzheng_daoqi_tixing_new", 102, false,
     "cb_39", "cb_8", "cb_9", "cb_10", "以下是你查询的车辆营运证到期数据", 0, true, "电话号码2",
     "w_sms_yingyunzheng_main"},
    {"tabpage_1", "年审到期提醒", "Asterisk!", "dw_1", "dw_nianshen_daoqi_tixing", 103, false,
     "cb_38", "cb_11", "cb_12", "cb_13", "以下是你查询的年审到期数据", 0, true, "电话号码2",
     "w_sms_nianshen_main"},
    {"tabpage_2", "代收费欠费提醒", "Exclamation!", "dw_2", "dw_qianfei_huankuanjihua_tixing", 104, false,
     "cb_37", "cb_14", "cb_15", nullptr, "以下是你查询的费用到期数据", 1, true, nullptr, nullptr},
    {"tabpage_6", "二级维护到期提醒", nullptr, "dw_6", "dw_erjiwei_daoqi_tixing", 106, false,
     "cb_36", "cb_17", "cb_18", "cb_19", "二级维护到期", 0, false, "电话号码2", "w_sms_erjiwei_main"},
    {"tabpage_7", "借款还款提醒", nullptr, "dw_7", "dw_chezhu_qiankuan_huankuan_tixing", 104, false,
     "cb_35", "cb_20", "cb_21", "cb_22", kArrears, 0, true, "mobil", "w_sms_qianfei_main"},
    {"tabpage_8", "按揭还款提醒", nullptr, "dw_8", "dw_xs_ajhkb_daoqi_tixing", 109, false,
     "cb_34", "cb_23", "cb_24", "cb_25", "以下是你查询的车辆按揭还款数据", 0, true, "手机号码",
     "w_sms_jiaofei_time_main"},
    {"tabpage_9", "挂靠到期提醒", nullptr, "dw_9", "dw_cheliang_guakao_daoqi_tixing", 107, false,
     "cb_33", "cb_26", "cb_27", "cb_28", "以下是你查询的车辆挂靠到期提醒", 0, true, "电话号码2",
     "w_sms_guakao_main"},
    {"tabpage_10", "管理费欠款提醒", nullptr, "dw_10", "dw_shoukuan_fuweifei_year_tixing", 105, true,
     "cb_32", "cb_29", "cb_30", nullptr, kArrears, 0, true, nullptr, nullptr},
}};
// clang-format on

w_note_message::w_note_message() {
    setClassName("w_note_message");
    setWindowType(vt::WindowType::Popup);
    setTitle("个人提醒");
    setMaxBox(false);
    setResizable(false);
    resize(4718, 2116);
    setCenter(true);

    const std::string hint = vt::setting(kHintText);
    const std::string url = vt::setting(kHintUrl);
    shl_2 = add<vt::StaticHyperLink>("shl_2", {1984, 1696, 2482, 72});
    shl_2->setText(hint);
    shl_2->setTextColor(255);
    shl_1 = add<vt::StaticHyperLink>("shl_1", {841, 1840, 2373, 64});
    for (vt::StaticHyperLink* link : {shl_2, shl_1}) {
        link->setFont("宋体", -9, 400, false, true);
        link->setUrl(url);
    }
    // The hint needs both settings, since it is a link: with a text but no address, neither label
    // shows.
    shl_2->setVisible(!hint.empty() && !url.empty());
    shl_1->setVisible(!url.empty());

    cb_1 = add<vt::CommandButton>("cb_1", {3785, 1840, 357, 104});
    cb_1->setText("关闭");
    cb_1->setFont("宋体", -9);
    cbx_1 = add<vt::CheckBox>("cbx_1", {69, 1828, 681, 72});
    cbx_1->setText("程序启动自动打开");
    cbx_1->setFont("Arial", -9);
    // Any stored value other than "1" leaves the box unticked; wf_startup_option writes "1" or "0"
    // to the same setting.
    cbx_1->setChecked(vt::setting(vt::kReminderBoardAtStart) == "1");
    cbx_1->setVisible(false);

    tab_1 = add<vt::Tab>("tab_1", {37, 0, 4640, 1800});
    tab_1->setFont("宋体", -9);
    // Ten tabs of their natural width in one row across the board.
    if (auto* tabs = qobject_cast<QTabWidget*>(tab_1->widget())) {
        tabs->setIconSize(QSize(14, 14));
        tabs->setStyleSheet("QTabBar::tab { padding: 3px 2px; }");
    }
    for (size_t i = 0; i < kPages.size(); ++i) {
        const Page& p = kPages[i];
        vt::TabPage* page = tab_1->addPage(p.page, p.label);
        if (p.picture) page->setPictureName(p.picture);
        pages_[i] = page;

        vt::DataWindow* dw = page->add<vt::DataWindow>(p.list, {9, 16, 4567, 1500});
        dw->setScrollBars(true, true);
        dw->setDataObject(p.dataObject);
        // The list is stored before its handler is registered, because wf_retrieve looks it up
        // through lists_[i].
        lists_[i] = dw;
        dw->on("constructor", [this, i](vt::Args&) { wf_retrieve(i); });

        // Buttons start at 9 and step by 430, which leaves a gap of 19 after a width of 411. A
        // fourth button runs from 1299 to 1710 within the page, so it stays left of the hint line,
        // which begins at 1984 in the window.
        int x = 9;
        const auto place = [&](const char* name, const char* text) {
            vt::CommandButton* b = page->add<vt::CommandButton>(name, {x, 1540, 411, 104});
            b->setText(text);
            b->setFont("宋体", -9);
            x += 430;
            return b;
        };
        // The handlers copy `i`, as they run long after the loop has ended; `place` itself
        // captures by reference and is used just within this pass.
        place(p.filter, "[F4]自定义查询")->on("clicked", [this, i](vt::Args&) { wf_filter(i); });
        place(p.print, "[F5] 打印")->on("clicked", [this, i](vt::Args&) { wf_print(i); });
        place(p.exportButton, "[F6]导入excel")->on("clicked", [this, i](vt::Args&) { wf_export(i); });
        if (p.sms) place(p.sms, "[F7]短信提醒")->on("clicked", [this, i](vt::Args&) { wf_sms(i); });
    }
    // The hint line lies over the pages' bottom strip, beside the buttons, on every page.
    shl_2->bringToTop();

    on("open", [this](vt::Args&) { vt::window_center(this); });
    cb_1->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cbx_1->on("clicked", [this](vt::Args&) { wf_startup_option(); });
}

// A null name gives null, so the `sms` field of a page without that button can be passed as it
// stands. The index is not checked and must be below 10.
vt::CommandButton* w_note_message::button(size_t index, const char* name) const {
    return name ? pages_[index]->control<vt::CommandButton>(name) : nullptr;
}

// Fills one list as it is created: nothing while its kind is switched off (or its settings could not be
// read, which has been reported: once for the whole board); else the year of its row, or the window of days
// its row gives. The ten lists are read together once the last of them is created, so that the board
// waits for the longest of them rather than for all in turn. Only a list that was read counts as
// retrieved.
void w_note_message::wf_retrieve(size_t index) {
    // The row decides which kind of settings is read: yearList gives a query with one argument,
    // the other lists one with a start and an end. The arguments must match what the row's data
    // object expects.
    const Page& p = kPages[index];
    vt::DataWindow* dw = lists_[index];
    dw->setTransObject(vt::sqlca());
    if (p.yearList) {
        const std::optional<reminder_setting> setting =
            reminder_setting_of(p.settingsRow, !settingsReportShown_);
        // After the first failure the second argument of the settings readers turns false for the
        // lists that follow, so ten failing lists do not bring ten messages.
        if (!setting) settingsReportShown_ = true;
        if (setting && reminder_switched_on(setting->io)) reads_.push_back({dw, {setting->shu}});
    } else {
        const std::optional<reminder_window> window =
            reminder_window_of(p.settingsRow, !settingsReportShown_);
        if (!window) settingsReportShown_ = true;
        // Besides the switch, `days` must test true here, a condition the year list does not have.
        if (window && reminder_switched_on(window->io) && window->days)
            reads_.push_back({dw, {vt::Value(window->start), vt::Value(window->end)}});
    }
    // Every list is counted, including one that queued nothing; otherwise a switched-off kind
    // would keep the count below ten and no list would be read. The tenth call raises it from 9 to
    // 10 and goes on.
    if (++constructed_ < kPages.size()) return;
    for (const long read : vt::DataWindow::retrieveAtOnce(reads_))
        if (read >= 0) ++retrievals_;
    reads_.clear();
}

// The filter call goes to list_filter as a lambda together with the not-found text; this method
// neither runs it nor checks the rows itself.
void w_note_message::wf_filter(size_t index) {
    vt::DataWindow* dw = lists_[index];
    list_filter(
        dw, [dw] { dw->filter(); }, kNotFound);
}

// The first title line comes from a global and the second from the page's row. Where refusesEmpty
// is false, as on tabpage_6, null is passed in place of the refusal text; wf_export passes on the
// same flag.
void w_note_message::wf_print(size_t index) {
    const Page& p = kPages[index];
    list_print(lists_[index], vt::globals().get("is_报表标题").toString(), p.printTitle, p.printUnderline, 0,
               p.refusesEmpty ? "无数据,不能打印" : nullptr);
}

void w_note_message::wf_export(size_t index) {
    list_export(lists_[index], kPages[index].refusesEmpty);
}

// Reached just from pages whose row names an `sms` button, and those rows also give a phone column
// and a window. The column is kept per row because its name differs between the lists, for example
// "mobil" on tabpage_7.
void w_note_message::wf_sms(size_t index) {
    const Page& p = kPages[index];
    reminder_handover(*lists_[index], p.phoneColumn, p.smsWindow);
}

// The start-up option, then the frame raised to the top.
void w_note_message::wf_startup_option() {
    vt::setSetting(vt::kReminderBoardAtStart, cbx_1->checked() ? "1" : "0");
    // The setting is already stored at this point; without an open frame just the raising is
    // skipped.
    if (vt::Window* frame = vt::openInstance("w_main")) frame->bringToFront();
}
