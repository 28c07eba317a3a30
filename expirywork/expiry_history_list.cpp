/*
 * Turns a table of settings into list windows. registerAll gives the class registry one factory
 * per table row, and the factory builds a list whose frame is configured from that row through
 * settingsOf. The frame answers the buttons that are given a role; the constructor here adds the
 * modify button, the double-click and some hidden controls. Modify reads the key of the current
 * row and hands it to the form named in the same table row. Factories and windows hold references
 * into the table, so it has to outlive them.
 */
#include "expiry_history_list.h"

#include <memory>

#include "open_expiry_form.h"
#include "str_nv_cardaoqi_chuli.h"

namespace {

list_frame_settings settingsOf(const expiry_history_kind& kind) {
    using Role = list_frame_button::Role;
    // cb_修改 is the one button listed without a role, so its click is wired in the constructor. The
    // names must stay as they are here, because the constructor looks buttons up by them.
    return {
        .className = kind.className,
        .title = kind.title,
        .banner = kind.title,
        .heading = kind.title,
        .headingWidth = kind.headingWidth,
        .grid = {14, 352, 4709, 1900},
        .buttonsY = 2284,
        .dataObject = kind.dataObject,
        .query = list_query::Retrieve,
        .printTitle = kind.printTitle,
        .printTitleLine = 2,
        .underlinePrintTitle = false,
        .exportEmpty = true,
        .buttons = {{"cb_查询", "[F5]查询车辆", 1020, 400, Role::Query},
                    {"cb_修改", "[F2] 修改车辆", 1480, 400},
                    {"cb_保存", "[F5] 打印车辆", 2400, 400, Role::Print},
                    {"cb_删除", "[F4]删除车辆", 1940, 400, Role::Delete},
                    {"cb_退出", "[F7]退出", 3320, 400, Role::Exit},
                    {"cb_导入excel", "[F6]导入excel", 2860, 400, Role::Export}},
    };
}

}  // namespace

const std::vector<expiry_history_kind>& expiry_history_kinds() {
    // Static because factories and windows keep references to the elements. Rows that stop early
    // take the struct's defaults (编号, false, 923); the permit row spells out 编号 and false only to
    // reach its own heading width of 974.
    static const std::vector<expiry_history_kind> kinds = {
        {"w_car_vazarad_daoqi_chuli_view", "保险到期处理修改", "dw_car_vazarad_daoqi_chuli_view",
         "w_car_vazarad_daoqi_chuli", "保险到期处理列表"},
        {"w_car_erjiweiu_daoqi_chuli_view", "二级维护到期处理修改", "dw_car_erjiweihu_daoqi_chuli_view",
         "w_car_erjiweiu_daoqi_chuli", "二级维护到期处理列表"},
        {"w_car_yingyunzheng_daoqi_chuli_view", "营运证到期处理修改", "dw_car_yingyunzheng_daoqi_chuli_view",
         "w_car_yingyunzheng_daoqi_chuli", "营运证到期处理列表", "编号", false, 974},
        {"w_car_nianshen_daoqi_chuli_view", "年审到期处理修改", "dw_car_nianshen_daoqi_chuli_view",
         "w_car_nianshen_daoqi_chuli", "年审到期处理列表"},
        {"w_car_guakao_daoqi_chuli_view", "挂靠到期处理修改", "dw_car_guakao_daoqi_chuli_view",
         "w_car_guakao_daoqi_chuli", "挂靠到期处理列表"},
        {"w_car_feiyong_daoqi_chuli_view", "事故登记修改", "dw_shigu_view", "w_shigu_dengji", "事故车辆列表",
         "事故编号", true},
    };
    return kinds;
}

expiry_history_list::expiry_history_list(const expiry_history_kind& kind)
    : list_frame(settingsOf(kind)), kind_(kind) {
    cb_查询 = button("cb_查询");
    cb_修改 = button("cb_修改");
    cb_删除 = button("cb_删除");
    auto hidden = [this](const char* name, vt::Rect r, const char* caption) {
        auto* b = add<vt::CommandButton>(name, r);
        b->setText(caption);
        b->setVisible(false);
        b->setTabOrder(0);
        return b;
    };
    cb_取销 = hidden("cb_取销", {2583, 764, 366, 112}, "[F6] 取销");
    cb_查找 = hidden("cb_查找", {2583, 520, 366, 112}, "[F3] 查 找");
    dw_上级部门 = add<vt::DataWindow>("dw_上级部门", {1632, 416, 846, 412});
    dw_上级部门->setDataObject("dw_depart_id_name");
    dw_上级部门->setVisible(false);
    dw_上级部门->setTabOrder(0);
    cb_修改->on("clicked", [this](vt::Args&) { wf_modify(); });
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        // Argument 2 is the clicked row, 0 when the double-click lands outside the rows, such as
        // on a heading; without the test that would open the current row.
        if (a.toLong(2) > 0) wf_modify();
    });
}

void expiry_history_list::wf_modify() {
    // Commits text still being edited, so that getItem reads the value on screen.
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    const std::string key = dw_1->getItem(row, kind_.keyColumn).toString();
    // A plain key goes straight to the form as a string. The others take the route that spares
    // typed input: when that form is open and holds some, it only comes to the front and this row
    // is not loaded.
    if (kind_.plainKey)
        vt::OpenWithParm(kind_.form, key);
    else
        open_expiry_form(kind_.form, {.is_carno = key, .is_status = "EDIT"});
}

void expiry_history_list::registerAll() {
    for (const expiry_history_kind& kind : expiry_history_kinds())
        vt::classes().add(kind.className, [&kind] { return std::make_unique<expiry_history_list>(kind); });
}
