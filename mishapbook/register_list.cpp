#include "register_list.h"

#include "gf_dw_printpreview_popup_danju.h"
#include "list_output.h"
#include "numbered_form.h"
#include "sql/transaction.h"

namespace {

using Role = list_frame_button::Role;

constexpr int kWidth = 4759;
constexpr int kButtonsY = 2260;

// A row of buttons of equal width, centred under the grid, in the order given.
std::vector<list_frame_button> buttonRow(std::vector<list_frame_button> row) {
    int x = (kWidth - static_cast<int>(row.size()) * 410) / 2;
    for (list_frame_button& b : row) {
        b.x = x;
        b.width = 400;
        x += 410;
    }
    return row;
}

list_frame_settings frame(const char* className, const char* title, const char* banner, const char* heading,
                          const char* grid, std::vector<list_frame_button> buttons) {
    return {.className = className,
            .title = title,
            .banner = banner,
            .heading = heading,
            .width = kWidth,
            .height = 2548,
            .grid = {41, 352, kWidth - 110, 1860},
            .buttonsY = kButtonsY,
            .dataObject = grid,
            .query = list_query::Retrieve,
            .printTitle = "事故车辆列表",
            .printTitleLine = 2,
            .buttons = buttonRow(std::move(buttons))};
}

}  // namespace

const std::vector<register_list::Member>& register_list::members() {
    static const std::vector<Member> kMembers = {
        {frame("w_shigu_dengji_view", "事故登记修改", "事故登记修改", "事故登记修改", "dw_shigu_view",
               {{"cb_查询", "[F1]查询车辆", 0, 0, Role::Query},
                {"cb_修改", "[F2] 修改车辆", 0, 0, Role::Own},
                {"cb_删除", "[F3]删除车辆", 0, 0, Role::Delete},
                {"cb_1", "[F4] 打印详单", 0, 0, Role::Own},
                {"cb_保存", "[F5] 打印车辆", 0, 0, Role::Print},
                {"cb_导入excel", "[F6]导入excel", 0, 0, Role::Own},
                {"cb_退出", "[F7]退出", 0, 0, Role::Exit}}),
         "w_shigu_dengji", "事故编号", "dw_shiguluru_print_parent", "cb_1"},
        {frame("w_shigu_dengji_search", "事故登记修改", "事故登记查询", "事故登记查询", "dw_shigu_view",
               {{"cb_查询", "[F3]查询事故", 0, 0, Role::Query},
                {"cb_1", "[F4] 打印详单", 0, 0, Role::Own},
                {"cb_保存", "[F5] 打印事故", 0, 0, Role::Print},
                {"cb_导入excel", "[F6]导入excel", 0, 0, Role::Export},
                {"cb_退出", "[F7]退出", 0, 0, Role::Exit}}),
         nullptr, nullptr, "dw_shiguluru_print_parent", "cb_1"},
        {frame("w_shigu_dengji_lipei_view", "事故理赔登记修改", "事故理赔登记修改", "事故理赔登记修改",
               "dw_shigu_lipei_view",
               {{"cb_查询", "[F5]查询车辆", 0, 0, Role::Query},
                {"cb_修改", "[F2] 修改车辆", 0, 0, Role::Own},
                {"cb_删除", "[F4]删除车辆", 0, 0, Role::Delete},
                {"cb_1", "[F5] 打印详单", 0, 0, Role::Own},
                {"cb_保存", "[F5] 打印车辆", 0, 0, Role::Print},
                {"cb_导入excel", "[F6]导入excel", 0, 0, Role::Own},
                {"cb_退出", "[F7]退出", 0, 0, Role::Exit}}),
         "w_shigu_dengjilipei", "车牌号", "dw_shigu_lipei_print_parent", "cb_1"},
        {frame("w_shigu_dengji_lipei_search", "事故理赔登记查询", "事故理赔登记查询", "事故理赔查询",
               "dw_shigu_lipei_view",
               {{"cb_1", "[F5]查询事故", 0, 0, Role::Query},
                {"cb_查询", "[F5]打印详单", 0, 0, Role::Own},
                {"cb_保存", "[F5] 打印事故", 0, 0, Role::Print},
                {"cb_导入excel", "[F6]导入excel", 0, 0, Role::Export},
                {"cb_退出", "[F7]退出", 0, 0, Role::Exit}}),
         nullptr, nullptr, "dw_shigu_lipei_print_parent", "cb_查询"},
    };
    return kMembers;
}

register_list::register_list(const Member& member)
    : list_frame(member.frame), form_(member.form), key_(member.key) {
    dw_print = add<vt::DataWindow>("dw_print", {1143, 600, 827, 400});
    dw_print->setVisible(false);
    dw_print->setDataObject(member.sheets);
    dw_1->bringToTop();
    button(member.sheetsButton)->on("clicked", [this](vt::Args&) { wf_print_sheets(); });
    if (!form_) return;
    button("cb_修改")->on("clicked", [this](vt::Args&) { wf_modify(); });
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) button("cb_修改")->triggerEvent("clicked");
    });
    // A working list writes an empty list as a workbook of the headings.
    button("cb_导入excel")->on("clicked", [this](vt::Args&) { list_export(dw_1, false); });
}

// The entry form on the current row's key. An open form takes the key only when it holds nothing typed;
// otherwise it comes to the front as it is.
void register_list::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    const vt::Value value = dw_1->getItem(row, key_);
    const std::string key = value.isNull() ? std::string() : value.toString();
    vt::message().stringParm = key;
    if (auto* form = dynamic_cast<numbered_form*>(vt::openInstance(form_))) form->of_retarget(key);
    vt::OpenWithParm(form_, key);
}

// The sheet of every accident or claim of the register, whatever the list shows.
void register_list::wf_print_sheets() {
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve();
    gf_dw_printpreview_popup_danju(dw_print);
}
