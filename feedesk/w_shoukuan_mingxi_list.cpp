#include "w_shoukuan_mingxi_list.h"

const list_frame_settings& w_shoukuan_mingxi_list() {
    using Role = list_frame_button::Role;
    static const list_frame_settings settings{
        .className = "w_shoukuan_mingxi_list",
        .title = "收款明细报表",
        .banner = "收款明细报表",
        .width = 4759,
        .height = 2516,
        .grid = {14, 260, 4535, 1940},
        .buttonsY = 2260,
        .dataObject = "d_shoukuan_list",
        .query = list_query::FilterOnly,
        .printTitle = "收款明细报表",
        .printTitleLine = 2,
        .buttons = {{"cb_1", "[F5]查询记录", 2043, 370, Role::Query},
                    {"cb_保存", "[F5] 打印记录", 2418, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2789, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3177, 366, Role::Exit}},
    };
    return settings;
}
