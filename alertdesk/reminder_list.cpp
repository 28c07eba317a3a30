#include "reminder_list.h"

#include <string>
#include <utility>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "form_banner.h"
#include "list_output.h"
#include "reminder_handover.h"
#include "reminder_settings.h"
#include "sql/transaction.h"

namespace {

constexpr const char* kDays = "天内到期：";
constexpr const char* kSms = "[F7]短信群发";

std::string whole(int64_t n) {
    return std::to_string(n);
}

}  // namespace

const reminder_list::Member reminder_list::kMembers[10] = {
    {"w_vazarad_daoqi_tixing", "车辆商业保险到期提醒", 101, "dw_vazarad_daoqi_tixing", "以下车辆保险将在",
     kDays, "以下是你查询的车辆保险到期数据", 0, "电话号码2", "w_sms_vazarad_main", kSms, true, false},
    {"w_qiangzhibaoxian_daoqi_tixing", "车辆强制保险到期提醒", 108, "dw_qiangzhibaoxian_daoqi_tixing",
     "以下车辆保险将在", kDays, "以下是你查询的车辆保险到期数据", 0, "电话号码2", "w_sms_vazarad_main", kSms,
     true, false},
    {"w_yunyingzheng_daoqi_tixing", "营运证到期提醒", 102, "dw_yingyunzheng_daoqi_tixing",
     "以下车辆营运证将在", "天到期：", "以下是你查询的车辆营运证到期数据", 0, "电话号码2",
     "w_sms_yingyunzheng_main", "[[F7]短信群发", true, false},
    {"w_nianshen_daoqi_tixing", "年审到期提醒", 103, "dw_nianshen_daoqi_tixing", "以下车辆年审将在", kDays,
     "以下是你查询的年审到期数据", 0, "电话号码2", "w_sms_nianshen_main", kSms, true, false},
    {"w_erjiwei_daoqi_tixing", "二级维护到期提醒", 106, "dw_erjiwei_daoqi_tixing", "以下车辆二级维护将在",
     kDays, "二级维护到期", 0, "电话号码2", "w_sms_erjiwei_main", kSms, false, false},
    {"w_guakao_daoqi_tixing", "车辆挂靠到期提醒", 107, "dw_cheliang_guakao_daoqi_tixing", "以下车辆挂靠将在",
     kDays, "以下是你查询的车辆挂靠到期提醒", 0, "电话号码2", "w_sms_guakao_main", kSms, true, false},
    {"w_jiaofei_time_tixing", "代收费欠费提醒", 104, "dw_qianfei_huankuanjihua_tixing", "以下车辆将在", kDays,
     "以下是你查询的费用到期数据", 1, nullptr, nullptr, nullptr, true, false},
    {"w_huankuanjiehua_time_tixing", "借款还款提醒", 104, "dw_chezhu_qiankuan_huankuan_tixing",
     "以下车辆将在", kDays, "以下是你查询的费用到期数据", 0, "mobil", "w_sms_jiaofei_time_main", kSms, true,
     false},
    {"w_car_qianfei_tixing", "车辆服务费欠费提醒", 105, "dw_shoukuan_fuweifei_qiankuan_tixing", "以下是车辆",
     "服务费欠费列表", "以下是你查询的车辆欠费数据", 0, nullptr, nullptr, nullptr, true, true},
    {"w_car_anjiehuankuan_daoqi_tixing", "按揭还款到期提醒", 109, "dw_xs_ajhkb_daoqi_tixing",
     "以下车辆按揭还款将在", kDays, "以下是你查询的车辆按揭还款到期数据", 0, "手机号码",
     "w_sms_anjiedaoqi_main", kSms, true, false},
};

namespace {

list_frame_settings settingsOf(const reminder_list::Member& m) {
    using Role = list_frame_button::Role;
    std::vector<list_frame_button> buttons;
    if (m.yearList) buttons.push_back({"cb_查询", "[F1]自定义查询", 1830, 447});
    buttons.push_back({"cb_保存", "[F5] 打印", 2277, 379, Role::Print});
    buttons.push_back({"cb_导入excel", "[F6]导入excel", 2656, 379, Role::Export});
    if (m.phoneColumn) buttons.push_back({"cb_1", m.smsText, 3035, 379});
    buttons.push_back({"cb_退出", "[F7]退出", 3415, 379, Role::Exit});
    return {
        .className = m.className,
        .title = m.title,
        .banner = "",
        .heading = m.title,
        .width = 4174,
        .height = 2400,
        .grid = {73, m.yearList ? 388 : 344, 3931, m.yearList ? 1640 : 1684},
        .buttonsY = 2096,
        .dataObject = m.grid,
        .printTitle = m.printTitle,
        .printTitleLine = 2,
        .underlinePrintTitle = false,
        .underlineReportTitle = m.underline1 != 0,
        .printEmpty = m.refuseEmpty ? "无数据,不能打印" : nullptr,
        .exportEmpty = !m.refuseEmpty,
        .exportEmptyText = m.exportEmpty,
        .buttons = std::move(buttons),
    };
}

}  // namespace

reminder_list::reminder_list(const Member& member) : list_frame(settingsOf(member)), member_(member) {
    // The banner of the reminder lists: the caption in a band as wide as the picture leaves it.
    r_1->setGeometry({5, 0, 1381, 192});
    banner_band(r_1);
    st_3->setGeometry({9, 44, 1367, 96});
    st_3->setFont("楷体_GB2312", -14, 700);
    st_3->bringToTop();
    p_1->setGeometry({1376, 4, 3790, 192});
    gb_2->setGeometry({0, 188, 5157, 24});
    st_1->setGeometry({1975, 212, 1079, 104});
    cb_查询 = button("cb_查询");
    cb_1 = button("cb_1");

    // Opening reads the member's own range in place of the frame's arguments.
    on(
        "open",
        [this](vt::Args&) {
            if (member_.yearList)
                wf_open_year();
            else
                wf_open();
        },
        vt::ScriptMode::Override);
    on("closequery", [](vt::Args&) -> vt::Value {
        vt::globals().set("is_电话号码", vt::Value(std::string()));
        return 0;
    });
    if (cb_查询) cb_查询->on("clicked", [this](vt::Args&) { wf_query_year(); });
    if (cb_1) cb_1->on("clicked", [this](vt::Args&) { wf_sms(); });
}

// The rows due from today to the end of the member's window of days; without a range (a null number of
// days, a failed read) the list stays empty.
void reminder_list::wf_open() {
    const std::optional<reminder_window> window = reminder_window_of(member_.settingsId);
    if (!window || !window->days) return;
    st_3->setText(member_.captionPrefix + whole(*window->days) + member_.captionEnd);
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({vt::Value(window->start), vt::Value(window->end)});
}

// The arrears of the settings row's year, when that kind is switched on; otherwise the list stays empty
// and unbound, and the caption blank.
void reminder_list::wf_open_year() {
    const std::optional<reminder_setting> setting = reminder_setting_of(member_.settingsId);
    if (!setting || !setting->found || !reminder_switched_on(setting->io)) return;
    dw_1->setTransObject(vt::sqlca());
    dw_1->retrieve({setting->shu});
    if (!setting->shu.isNull())
        st_3->setText(member_.captionPrefix + whole(setting->shu.toInt64()) + member_.captionEnd);
}

// The custom filter over a list read again for a year the user gives; the caption names the year read.
void reminder_list::wf_query_year() {
    list_filter(dw_1, [this] {
        if (dw_1->retrieve() < 0) return;
        const vt::Value year = dw_1->retrievalArgument(0);
        st_3->setText(year.isNull() ? std::string()
                                    : member_.captionPrefix + whole(year.toInt64()) + member_.captionEnd);
        dw_1->filter();
    });
}

void reminder_list::wf_sms() {
    reminder_handover(*dw_1, member_.phoneColumn, member_.smsWindow);
}
