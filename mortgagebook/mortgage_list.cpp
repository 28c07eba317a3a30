/*
 * Builds one of four list windows from an entry of a constant table: the constructor lays out the
 * controls the entry asks for, wires them to the wf_ methods and leaves reading to the open event.
 * The grid dw_1 is the state they share: a query filters it, modify and delete act on its current
 * row, and print and export take it as it stands. A named form brings the modify and delete
 * buttons, the slips flag brings cb_1 and the hidden dw_print; where they are not made, their
 * pointers stay null.
 */
#include "mortgage_list.h"

#include "form_banner.h"
#include "gf_dw_printpreview_popup_danju.h"
#include "list_output.h"
#include "mortgage_slip.h"
#include "numbered_form.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;
// Shared by three of the members; the query list of the repayments carries a text of its own.
constexpr const char* kClients = "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！";

}  // namespace

// The class names and form names are lookup keys, the first for registration and the second for
// openInstance and OpenWithParm, so a spelling changed here must change wherever the window is
// registered or opened.
const mortgage_list::Member mortgage_list::kMembers[4] = {
    {"w_car_anjie_guanli_dengji_view", "车辆按揭登记修改", "dw_car_anjie_dengji_list",
     "w_car_anjie_guanli_dengji", "车辆按揭登记列表", false, kClients},
    {"w_car_anjie_guanli_dengji_search", "车辆按揭登记查询", "dw_car_anjie_dengji_list", nullptr,
     "车辆按揭登记列表", false, kClients},
    {"w_car_anjie_guanli_huankua_dengji_view", "车辆按揭还款修改", "dw_car_anjie_dengji_huankuan_list",
     "w_car_anjie_guanli_huankuan_dengji", "车辆按揭还款列表", true, kClients},
    {"w_car_anjie_guanli_huankua_dengji_search", "车辆按揭还款查询", "dw_car_anjie_dengji_huankuan_list",
     nullptr, "车辆按揭还款列表", true, "没有找到指定条件的记录！\r\n现在重新显示所有记录！"},
};

mortgage_list::mortgage_list(const Member& member) : member_(member) {
    constexpr int kWidth = 3680;
    setClassName(member.className);
    setWindowType(vt::WindowType::Popup);
    setTitle(member.title);
    resize(kWidth, 2260);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {41, 40, 1000, 96});
    st_3->setText(member.title);
    banner_heading(st_3, kWhite);
    st_1 = add<vt::StaticText>("st_1", {(kWidth - 1000) / 2, 232, 1000, 96});
    st_1->setText(member.title);
    st_1->setAlignment(vt::StaticText::Align::Center);
    banner_heading(st_1, vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 196});
    r_1->setLineThickness(0);
    r_1->setLineColor(kWhite);
    r_1->setFillColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 0, kWidth - 1248, 196});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, kWidth, 12});
    gb_2->setBackColor(vt::kButtonFace);

    dw_1 = add<vt::DataWindow>("dw_1", {41, 352, kWidth - 110, 1560});
    dw_1->setDataObject(member.grid);
    if (member.slips) {
        dw_print = add<vt::DataWindow>("dw_print", {1143, 600, 827, 400});
        dw_print->setVisible(false);
        dw_print->setDataObject("dw_car_anjie_dengji_huankuan_print_paren");
    }
    dw_1->bringToTop();
    // The white panel r_1 covers the area of st_3 and is added after it, so the title is raised to
    // stay in front of the panel.
    st_3->bringToTop();

    // The buttons in one row under the grid, in the member's order.
    const bool modify = modifyList();
    const char* query = modify ? "[F5]查询车辆" : "[F5]查询信息";
    const char* print = modify ? "[F5] 打印车辆" : "[F5] 打印信息";
    int x = 0;
    std::vector<vt::CommandButton*> row;
    // Each button starts at x 0 and is remembered in row, because its place depends on how many
    // buttons the member ends up with.
    const auto button = [&](const char* name, const char* text) {
        vt::CommandButton* b = add<vt::CommandButton>(name, {0, 1968, 400, 108});
        b->setText(text);
        b->setFont("宋体", -9);
        row.push_back(b);
        return b;
    };
    cb_查询 = button("cb_查询", query);
    if (modify) {
        cb_修改 = button("cb_修改", "[F2] 修改车辆");
        cb_删除 = button("cb_删除", "[F4]删除车辆");
    }
    if (member.slips) cb_1 = button("cb_1", "[F5] 打印详细");
    cb_保存 = button("cb_保存", print);
    cb_导入excel = button("cb_导入excel", "[F6]导入excel");
    cb_退出 = button("cb_退出", "[F7]退出");
    // A button takes 410 units, 400 for itself and 10 for the gap, and the row is centred. The
    // query list of the registrations has 4 buttons and starts at (3680 - 1640) / 2 = 1020; the
    // modify list of the repayments has 7 and starts at (3680 - 2870) / 2 = 405.
    x = (kWidth - static_cast<int>(row.size()) * 410) / 2;
    for (vt::CommandButton* b : row) {
        b->move(x, b->y());
        x += 410;
    }

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    dw_1->on("clicked", [this](vt::Args& a) {
        // The second event argument is the row; a click outside the rows gives none above 0 and
        // leaves the current row as it was.
        const long row = a.toLong(2);
        if (row > 0) dw_1->setRow(row);
    });
    if (modify) {
        dw_1->on("doubleclicked", [this](vt::Args& a) {
            // wf_modify takes the grid's current row and not the row of this event, so it relies
            // on the clicked handler having set that row first.
            if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
        });
        cb_修改->on("clicked", [this](vt::Args&) { wf_modify(); });
        cb_删除->on("clicked", [this](vt::Args&) { wf_delete(); });
    }
    if (cb_1) cb_1->on("clicked", [this](vt::Args&) { wf_print_slips(); });
    cb_查询->on("clicked", [this](vt::Args&) { wf_query(); });
    cb_保存->on("clicked", [this](vt::Args&) { wf_print(); });
    cb_导入excel->on("clicked", [this](vt::Args&) { wf_export(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void mortgage_list::wf_query() {
    list_filter(
        dw_1,
        [this] {
            // This callback is how list_filter can reload the grid: the rows are read afresh, then
            // the filter the grid holds at that moment is applied to them.
            dw_1->retrieve();
            dw_1->filter();
        },
        member_.notFound);
}

// The entry form on every record of the current row's plate. An open form takes the plate only when it
// holds nothing typed; otherwise it comes to the front as it is.
void mortgage_list::wf_modify() {
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    const std::string key = plate.isNull() ? std::string() : plate.toString();
    vt::message().stringParm = key;
    // Retargeting comes before OpenWithParm, so a form already open has had its chance to take the
    // plate. When the cast gives null, this step is skipped and OpenWithParm alone passes the key.
    if (auto* form = dynamic_cast<numbered_form*>(vt::openInstance(member_.form))) form->of_retarget(key);
    vt::OpenWithParm(member_.form, key);
}

// Deletes exactly the current row, after a question: the grid finds it by its hidden id, with the
// columns shown still compared. The list is read again whatever the answer.
void mortgage_list::wf_delete() {
    list_delete(dw_1);
}

void mortgage_list::wf_print() {
    // The report heading is read from the globals at each print, so a changed heading shows at the
    // next one.
    list_print(dw_1, member_.printTitle, vt::globals().get("is_报表标题").toString(), 1);
}

// One slip for every repayment of the table, whatever the grid shows.
void mortgage_list::wf_print_slips() {
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve();
    mortgage_slip_company(*dw_print);
    gf_dw_printpreview_popup_danju(dw_print);
}

void mortgage_list::wf_export() {
    list_export(dw_1, !modifyList());
}
