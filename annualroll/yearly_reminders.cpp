/*
 * Holds one table row per reminder list and registers a factory for each under its class name. A
 * new list of this kind needs only another row in the table.
 */
#include "yearly_reminders.h"

#include <memory>

#include "reminder_list.h"
#include "window/window.h"

namespace {

constexpr const char* kSms = "[F7]短信群发";

const reminder_list::Member kMembers[] = {
    {"w_car_qianfei_year_tixing", "车辆服务费欠费提醒", 105, "dw_shoukuan_fuweifei_year_tixing", "以下是车辆",
     "服务费欠费列表", "以下是你查询的车辆欠费数据", 0, nullptr, nullptr, nullptr, true, true,
     "无数据,不能打印"},
    {"w_vazarad_guache_daoqi_tixing", "挂车商业保险到期提醒", 111, "dw_guache_vazarad_daoqi_tixing",
     "以下挂车辆保险将在", "天内到期", "以下是你查询的车辆保险到期数据", 0, "电话号码2", "w_sms_vazarad_main",
     kSms, true, false},
    {"w_qiangbaoxian_guache_daoqi_tixing", "挂车强险到期提醒", 110, "dw_guache_qiangbaoxian_daoqi_tixing",
     "以下挂车强险将在", "天内到期", "以下是你查询的车辆保险到期数据", 0, "电话号码2", "w_sms_vazarad_main",
     kSms, true, false},
};

}  // namespace

void register_yearly_reminders() {
    // The loop variable must stay a reference: each factory then refers to the element of
    // kMembers, which outlives this function. With a copy per iteration the factories would be
    // left with dangling references.
    for (const reminder_list::Member& member : kMembers)
        vt::classes().add(member.className, [&member] { return std::make_unique<reminder_list>(member); });
}
