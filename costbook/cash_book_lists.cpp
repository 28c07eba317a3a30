#include "cash_book_lists.h"

#include <string>

#include "row_audit.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "w_cheliang_caiwu_shouzhi.h"

namespace {

using Role = list_frame_button::Role;

constexpr const char* kAudited = "审核标志=\"1\"";
constexpr const char* kUnaudited = "审核标志=\"0\"";
constexpr const char* kNotFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！";

// A cash book list: its title on the banner, the heading and (unless named) the print.
list_frame_settings cashList(const char* className, const char* title, const char* printTitle, int buttonsY,
                             std::vector<list_frame_button> buttons) {
    return list_frame_settings{
        .className = className,
        .title = title,
        .banner = title,
        .heading = title,
        .grid = {73, 352, 4535, 1752},
        .buttonsY = buttonsY,
        .dataObject = "dw_caiwu_shouzhi_search",
        .query = list_query::Retrieve,
        .notFound = kNotFound,
        .printTitle = printTitle,
        .rowClick = false,
        .buttons = std::move(buttons),
    };
}

const row_audit_target kCashBook{"table_other_Change_Money", "审核标志", "id", "系统没有数据",
                                 "系统没有数据"};

}  // namespace

void register_cash_book_lists() {
    list_frame::registerMember(
        cashList("w_cheliang_caiwu_shouzhi_search", "收支查询", " 收支管理", 2164,
                 {{"cb_4", "[F5]未审核查询", 901, 411, Role::Preset, kUnaudited},
                  {"cb_3", "[F5]已审核查询", 1317, 411, Role::Preset, kAudited},
                  {"cb_查询", "[F5]查询收入", 1728, 375, Role::Preset, "收支标志=\"1\""},
                  {"cb_1", "[F5]查询支出", 2107, 357, Role::Preset, "收支标志=\"0\"", 2168},
                  {"cb_2", "[F5]万能查询", 2469, 375, Role::Query},
                  {"cb_保存", "[F5] 打印", 2848, 370, Role::Print},
                  {"cb_导入excel", "[F6]导入excel", 3218, 379, Role::Export},
                  {"cb_退出", "[F7]退出", 3607, 366, Role::Exit}}));
}

w_cheliang_caiwu_shouzhi_edit::w_cheliang_caiwu_shouzhi_edit()
    : list_frame(cashList("w_cheliang_caiwu_shouzhi_edit", "收支修改", "收支修改", 2168,
                          {{"cb_5", "[F5]已审核查询", 1591, 411, Role::Preset, kAudited},
                           {"cb_4", "[F5]未审核查询", 2007, 411, Role::Preset, kUnaudited},
                           {"cb_查询", "[F5]修改记录", 2423, 375},
                           {"cb_1", "[F5]删除记录", 2802, 343, Role::Own, nullptr, 2172},
                           {"cb_保存", "[F5] 打印", 3159, 370, Role::Print},
                           {"cb_导入excel", "[F6]导入excel", 3529, 379, Role::Export},
                           {"cb_退出", "[F7]退出", 3909, 366, Role::Exit}})) {
    button("cb_查询")->on("clicked", [this](vt::Args&) { wf_modify(); });
    button("cb_1")->on("clicked", [this](vt::Args&) { wf_delete_record(); });
}

void w_cheliang_caiwu_shouzhi_edit::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    const vt::Value number = dw_1->getItem(row, "收支编号");
    const std::string key = number.isNull() ? std::string() : vt::Trim(number.toString());
    // An open form takes the record only when nothing was typed into it.
    if (auto* form = vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi"))
        form->of_retarget(key);
    vt::OpenWithParm("w_cheliang_caiwu_shouzhi", key);
}

void w_cheliang_caiwu_shouzhi_edit::wf_delete_record() {
    if (dw_1->getRow() >= 1) {
        wf_delete();
        return;
    }
    // Without a current row the question is asked all the same; nothing is deleted.
    vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo);
    wf_retrieve();
}

w_cheliang_caiwu_shouzhi_checking::w_cheliang_caiwu_shouzhi_checking()
    : list_frame(cashList("w_cheliang_caiwu_shouzhi_checking", "收支审核", "收支审核列表", 2168,
                          {{"cb_1", "[F1]查询全部", 1147, 411},
                           {"cb_5", "[F2]已审核查询", 1563, 443, Role::Preset, kAudited},
                           {"cb_4", "[F3]未审核查询", 2011, 411, Role::Preset, kUnaudited},
                           {"cb_2", "[F4]审核记录", 2427, 375},
                           {"cb_3", "[F5]弃审记录", 2802, 357, Role::Own, nullptr, 2172},
                           {"cb_保存", "[F6] 打印", 3159, 370, Role::Print},
                           {"cb_导入excel", "[F7]导入excel", 3529, 379, Role::Export},
                           {"cb_退出", "[F8]退出", 3909, 366, Role::Exit}})) {
    button("cb_1")->on("clicked", [this](vt::Args&) { wf_retrieve(); });
    button("cb_2")->on("clicked", [this](vt::Args&) { row_audit(*this, kCashBook); });
    button("cb_3")->on("clicked", [this](vt::Args&) { row_unaudit(*this, kCashBook); });
}
