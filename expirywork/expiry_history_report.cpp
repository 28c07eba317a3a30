/*
 * Registers one window class per row of a settings table, all built from the same range_report, so
 * a further report needs only a further row.
 */
#include "expiry_history_report.h"

#include <memory>
#include <vector>

#include "range_report.h"
#include "window/window.h"

namespace {

const std::vector<RangeReportSettings>& reports() {
    // The table is static because each registered factory keeps a reference to its row and reads
    // it whenever the window is opened, long after registration has returned.
    static const std::vector<RangeReportSettings> reports = {
        {"w_car_vazarad_daoqi_chuli_report", "保险到期历史查询", "保险到期历史查询-按变更日期",
         "dw_car_vazarad_daoqi_chuli_report", "", "车辆保险到期历史信息"},
        {"w_car_yingyunzheng_daoqi_chuli_report", "营运证到期历史查询", "营运证到期历史查询-按变更日期",
         "dw_car_yingyunzheng_daoqi_chuli_report", "", "营运证到期历史"},
        {"w_car_nianshen_daoqi_chuli_report", "年审到期历史查询", "年审到期历史查询-按变更日期",
         "dw_car_nianshen_daoqi_chuli_report", "", "年审到期处理报表"},
        {"w_car_erjiweihu_daoqi_chuli_report", "二级维护到期历史查询", "二级维护到期历史查询-按变更日期",
         "dw_car_erjiweihu_daoqi_chuli_report", "", "二级维护到期历史信息列表"},
        {"w_car_guakao_daoqi_chuli_report", "挂靠到期历史查询", "挂靠到期历史查询-按变更日期",
         "dw_car_guakao_daoqi_chuli_report", "", "挂靠登记报表-按挂靠日期"},
    };
    return reports;
}

}  // namespace

void register_expiry_history_reports() {
    // The capture refers to the table element itself, not to a loop copy, so it stays valid after
    // the loop.
    for (const RangeReportSettings& s : reports())
        vt::classes().add(s.className, [&s] { return std::make_unique<range_report>(s); });
}
