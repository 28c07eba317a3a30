/*
 * Describes two list windows over the same grid in one settings function and gives the maintenance
 * list its editing. The settings name each list's buttons and their roles; the constructor fetches
 * the Role::Own button by name and ties wf_modify to it. A double-click on a row triggers that
 * button's own event, so both ways end in wf_modify.
 */
#include "fee_registration_list.h"

#include <memory>
#include <string>

#include "w_feiyong_dengji.h"

namespace {

using Role = list_frame_button::Role;

list_frame_settings listSettings(bool maintenance) {
    const char* title = maintenance ? "费用登记修改" : "费用登记查询";
    list_frame_settings s{
        .className = maintenance ? "w_feiyong_dengji_view" : "w_feiyong_dengji_view_search",
        .title = title,
        .banner = title,
        .heading = title,
        .grid = {73, 352, 4535, 1788},
        .buttonsY = maintenance ? 2164 : 2168,
        .dataObject = "dw_feiyong_dengji_view",
        .query = list_query::Retrieve,
        .notFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！",
        .printTitle = "车辆费用信息列表",
        .printTitleLine = maintenance ? 1 : 2,
        .underlinePrintTitle = maintenance,
        .rowClick = maintenance,
    };
    // Only this branch has the Own and Delete buttons, so the constructor's lookup of cb_修改
    // depends on listSettings(true).
    if (maintenance) {
        s.buttons = {{"cb_查询", "[F5]查询费用", 1330, 370, Role::Query},
                     {"cb_修改", "[F2] 修改费用", 1701, 370, Role::Own},
                     {"cb_删除", "[F4]删除费用", 2075, 384, Role::Delete},
                     {"cb_保存", "[F5] 打印费用", 2464, 370, Role::Print},
                     {"cb_导入excel", "[F6]导入excel", 2834, 379, Role::Export},
                     {"cb_退出", "[F7]退出", 3223, 366, Role::Exit}};
    } else {
        s.buttons = {{"cb_查询", "[F5]查询费用", 2094, 370, Role::Query},
                     {"cb_保存", "[F5] 打印费用", 2459, 370, Role::Print},
                     {"cb_导入excel", "[F6]导入excel", 2830, 379, Role::Export},
                     {"cb_退出", "[F7]退出", 3218, 366, Role::Exit}};
    }
    return s;
}

}  // namespace

fee_registration_list::fee_registration_list() : list_frame(listSettings(true)) {
    cb_修改 = button("cb_修改");
    cb_修改->on("clicked", [this](vt::Args&) { wf_modify(); });
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        // A double-click that reports row 0 is off the rows and opens nothing.
        if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
    });
}

// An open form takes the registration only when nothing was typed into it; otherwise it comes to the
// front as it is.
void fee_registration_list::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    const std::string key = dw_1->getItem(row, "收费编号").toString();
    vt::message().stringParm = key;
    // With no form open, or an instance of another type, the cast gives null and of_retarget is
    // skipped; OpenWithParm runs either way with the same key.
    if (auto* form = dynamic_cast<w_feiyong_dengji*>(vt::openInstance("w_feiyong_dengji")))
        form->of_retarget(key);
    vt::OpenWithParm("w_feiyong_dengji", key);
}

void register_fee_registration_lists() {
    // This name repeats the className of listSettings(true); the two have to stay equal.
    vt::classes().add("w_feiyong_dengji_view", [] { return std::make_unique<fee_registration_list>(); });
    list_frame::registerMember(listSettings(false));
}
