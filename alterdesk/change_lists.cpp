// The list windows that are the change list design alone, each under its class name.
#include "change_list.h"

namespace {

constexpr int kWidth = 4759;
constexpr int kHeight = 2548;

const change_list::Look kLists[] = {
    {"w_chezhu_change_dengji_view", "车辆过户登记修改", "车辆过户登记修改", "dw_chezhu_change_dengji_view",
     kWidth, kHeight, 1760, 2140, "[F5]查询过户", "[F2] 修改过户", "cb_删除", "[F4]删除过户", "[F5] 打印过户",
     "w_chezhu_change_dengji", "车主异动编号", "车辆过户信息列表", change_list::kNoDataB, true},
    {"w_cheliang_change_dengji_view", "牌照变更修改", "牌照变更登记修改", "dw_cheliang_change_dengji_view",
     kWidth, kHeight, 1760, 2140, "[F5]查询变更", "[F2] 修改变更", "cb_删除", "[F4]删除变更", "[F5] 打印变更",
     "w_cheliang_change_dengji", "牌照变更编号", "车辆牌照变更信息列表", change_list::kNoDataB, true},
    {"w_car_baoting_dengji_view",
     "车辆报停登记修改",
     "车辆报停登记修改",
     "dw_car_baoting_dengji_view",
     kWidth,
     kHeight,
     1760,
     2140,
     "[F5]查询车辆",
     "[F2] 修改车辆",
     "cb_1",
     "[F2] 删除车辆",
     "[F5] 打印车辆",
     "w_car_baoting_dengji",
     "报停编号",
     "车辆报停信息",
     change_list::kNoDataA,
     true,
     nullptr,
     nullptr,
     false,
     "table_车辆报停记录表",
     "报停时间",
     "车辆状态 = '已报停'",
     "该车现在的报停就是这条记录登记的，不能删除！\r\n要恢复该车的经营，请在<挂靠登记修改>"
     "中修改它的车辆状态。"},
    {"w_guakao_change_dengji_search", "挂靠注销查询", "挂靠注销查询", "dw_guakao_change_dengji_search",
     kWidth, kHeight, 1760, 2140, "[F5]查询注销", nullptr, nullptr, nullptr, "[F5] 打印注销", nullptr,
     nullptr, "车辆注销信息列表", change_list::kNoDataB, false},
    {"w_car_baoting_dengji_search", "车辆报停查询", "车辆报停查询", "dw_car_baoting_dengji_search", kWidth,
     kHeight, 1760, 2140, "[F5]查询车辆", nullptr, nullptr, nullptr, "[F5] 打印车辆", nullptr, nullptr,
     nullptr, change_list::kNoDataB, false},
    {"w_cheliang_change_dengji_search", "牌照变更查询", "牌照变更查询", "dw_cheliang_change_dengji_search",
     kWidth, kHeight, 1752, 2128, "[F5]查询变更", nullptr, nullptr, nullptr, "[F5] 打印变更", nullptr,
     nullptr, "车辆牌照变更信息列表", change_list::kNoDataB, false},
    {"w_chezhu_change_dengji_search", "车辆过户登记查询", "车辆过户登记查询",
     "dw_chezhu_change_dengji_search", kWidth, kHeight, 1772, 2156, "[F5]查询过户", nullptr, nullptr, nullptr,
     "[F5] 打印过户", nullptr, nullptr, "车辆过户信息列表", change_list::kNoDataB, false},
};

}  // namespace

void register_change_lists() {
    for (const change_list::Look& look : kLists)
        vt::classes().add(look.className, [&look] { return std::make_unique<change_list>(look); });
}
