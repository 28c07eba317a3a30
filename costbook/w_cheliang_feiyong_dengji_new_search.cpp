/*
 * Supplies the settings from which the list frame builds the read-only fee line query; there is no
 * delete button among them.
 */
#include "w_cheliang_feiyong_dengji_new_search.h"

const list_frame_settings& w_cheliang_feiyong_dengji_new_search() {
    using Role = list_frame_button::Role;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for callers that hold it.
    static const list_frame_settings settings{
        .className = "w_cheliang_feiyong_dengji_new_search",
        .title = "结算登记查询",
        .banner = "结算登记查询",
        .heading = "结算登记查询",
        .width = 4759,
        .height = 2548,
        .grid = {73, 352, 4535, 1788},
        .buttonsY = 2168,
        .dataObject = "dw_caiwu_shouzhi_new_list",
        .query = list_query::Retrieve,
        .notFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！",
        .printTitle = "车辆费用信息列表",
        .printTitleLine = 1,
        .rowClick = false,
        .buttons = {{"cb_查询", "[F5]查询费用", 2094, 370, Role::Query},
                    {"cb_保存", "[F5] 打印费用", 2459, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2830, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3218, 366, Role::Exit}},
    };
    return settings;
}
