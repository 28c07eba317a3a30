/*
 * Describes the claim list as data: texts, sizes, DataWindow, query mode and buttons. The list
 * frame gives each button its behaviour through its Role, not through its caption.
 */
#include "w_vazarad_shigu_lipei_list.h"

const list_frame_settings& w_vazarad_shigu_lipei_list() {
    using Role = list_frame_button::Role;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The grid ends at 380 + 1820 = 2200, leaving 60 units above the buttons at 2260.
    static const list_frame_settings settings{
        .className = "w_vazarad_shigu_lipei_list",
        .title = "车辆理赔资料列表",
        .banner = "车辆理赔资料列表",
        .heading = "车辆理赔资料列表",
        .width = 4759,
        .height = 2548,
        .grid = {14, 380, 4718, 1820},
        .buttonsY = 2260,
        .dataObject = "dw_vazarad_baoan_lipei_list",
        .query = list_query::Retrieve,
        .notFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！",
        .printTitle = "车辆费用信息列表",
        .printTitleLine = 1,
        .buttons = {{"cb_查询", "[F5]查询记录", 1672, 370, Role::Query},
                    {"cb_删除", "[F4]删除记录", 2043, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印记录", 2418, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2789, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3177, 366, Role::Exit}},
    };
    return settings;
}
