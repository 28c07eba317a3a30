/*
 * Fills in one fixed frame layout, so the report lists built on it differ just in class name,
 * title and data object. The one title passed in serves as window title, banner and print title
 * alike.
 */
#include "report_list.h"

list_frame_settings report_list(const char* className, const char* title, const char* dataObject) {
    using Role = list_frame_button::Role;
    return {
        .className = className,
        .title = title,
        .banner = title,
        .width = 4759,
        .height = 2516,
        .grid = {14, 260, 4535, 1940},
        .buttonsY = 2260,
        .dataObject = dataObject,
        .query = list_query::FilterOnly,
        .printTitle = title,
        .printTitleLine = 2,
        .buttons = {{"cb_1", "[F5]查询记录", 2043, 370, Role::Query},
                    {"cb_保存", "[F5] 打印记录", 2418, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2789, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3177, 366, Role::Exit}},
    };
}
