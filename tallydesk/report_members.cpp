/*
 * Holds the reports as tables of settings and registers a factory for each row, so a new report is
 * a new row and not a new class. The factories and the windows they make refer back into these
 * tables, which therefore have to stay in place and unchanged once registered.
 */
#include "report_members.h"

#include <memory>

#include "window/window.h"

namespace {

constexpr const char* kRangeHeader = "dw_xshz_yyr_dy";
constexpr const char* kPickerHeader = "dw_xshz_sp_date_dy";

// picker_reports() copies these two records into its rows at its first call, so that call must not
// come before the constants of this file are initialised.
const PickerSettings kFeeName{"请选择费用名称", "dw_feiyong_leibei_search_dw", "收费标准名称",
                              "请选择费用名称"};
const PickerSettings kCardState{"请选择会员卡操作状态", "dw_member_card_states_list", "状态类型",
                                "请选择会员卡类型"};

}  // namespace

// The table is built at the first call and lives to the end of the program, which keeps references
// to its rows valid. Rows that leave out the last two fields get ownTitleFirst false and
// underline1 0.
const std::vector<RangeReportSettings>& range_reports() {
    static const std::vector<RangeReportSettings> reports = {
        {"w_car_guakao_jilu_search", "挂靠查询", "挂靠查询-按挂靠日期", "dw_guakao_xinxi_search",
         kRangeHeader, "挂靠登记报表-按挂靠日期"},
        {"w_car_shigu_time_search", "车辆事故查询", "事故查询-按事故日期", "dw_shigu_time_search",
         kRangeHeader, "你查询的以下车辆发生事故"},
        {"w_car_vazarad_daoqi_search", "车辆商险到期查询", "商险到期查询-按保险到期时间",
         "dw_vazarad_daoqi_tixing_search", kRangeHeader, "以下车辆保险将要到期"},
        {"w_car_nianshen_daoqi_search", "车辆年审到期查询", "年审到期查询-按年审到期时间",
         "dw_car_nianshen_xinxin_search", kRangeHeader, "以下车辆年审将要到期"},
        {"w_car_yingyunzheng_daoqi_search", "车辆营运证到期查询", "营运证到期查询-按到期时间",
         "dw_yingyunzheng_daoqi_search", kRangeHeader, "以下车辆营运证将要到期"},
        {"w_car_qiangzhi_vazarad_daoqi_search", "车辆强险到期查询", "强险到期查询-按保险到期时间",
         "dw_qiangxian_vazarad_daoqi_tixing_search", kRangeHeader, "以下车辆保险将要到期"},
        {"w_member_card_outmoney_search", "会员取款查询", "会员取款查询",
         "dw_member_card_outmoney_search_report", kRangeHeader, "会员取款查询", true},
    };
    return reports;
}

const std::vector<PickerReportSettings>& picker_reports() {
    // "false, 1" in the third row keeps the operator's title first and underlines it; the last
    // row's "true" puts the report's own title first instead.
    static const std::vector<PickerReportSettings> reports = {
        {{"w_car_feiyong_daoqi_search", "车辆费用到期查询", "费用到期-按到期时间查询",
          "dw_caiwu_feiyong_daoqi_new_search", kPickerHeader, "费用到期-按到期时间查询"},
         kFeeName},
        {{"w_car_feiyong_qiankuan_search", "车辆欠款查询", "车辆缴费记录查询",
          "dw_caiwu_shouzhi_new_list_qianfei_search", kPickerHeader, "车辆欠款信息"},
         kFeeName},
        {{"w_car_feiyong_shouru_search", "车辆收费报表", "车辆收费报表-按收费时间查询",
          "dw_car_feiyong_mingxi_search", kPickerHeader, "车辆交费收入报表", false, 1},
         kFeeName},
        {{"w_member_card_states_search", "会员卡日常操作查询", "会员卡日常操作查询",
          "dw_member_card_states_search_report", kPickerHeader, "会员卡日常操作查询", true},
         kCardState},
    };
    return reports;
}

void register_report_members() {
    // s names the table's row, not a copy, so the captured reference still holds after the loop.
    // Looping by value would leave each factory with a dangling reference.
    for (const RangeReportSettings& s : range_reports())
        vt::classes().add(s.className, [&s] { return std::make_unique<range_report>(s); });
    // One captured row supplies both records, and the window keeps references to both.
    for (const PickerReportSettings& s : picker_reports())
        vt::classes().add(s.report.className,
                          [&s] { return std::make_unique<picker_report>(s.report, s.picker); });
}
