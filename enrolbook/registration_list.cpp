/*
 * Supplies the common frame of the registration list windows: banner, list dw_1, hidden card
 * layout dw_2 and the actions on them. The list is loaded at open, and a click sets the current
 * row, on which opening a record and deleting depend. Derived windows add their buttons through
 * button() and connect them to the wf_ methods.
 */
#include "registration_list.h"

#include "row_guard.h"

#include "form_banner.h"
#include "gf_dw_printpreview_popup.h"
#include "list_output.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

registration_list::registration_list(const std::string& className, const std::string& title, int width,
                                     int height, int listHeight, vt::Rect cardPrint) {
    setClassName(className);
    setWindowType(vt::WindowType::Popup);
    setTitle(title);
    resize(width, height);
    setBackColor(vt::kButtonFace);
    setIcon("Information!");
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {41, 40, 1000, 96});
    st_3->setText(title);
    banner_heading(st_3, kWhite);
    st_1 = add<vt::StaticText>("st_1", {2117, 236, 1000, 96});
    st_1->setText(title);
    banner_heading(st_1, vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {0, 0, 1248, 196});
    r_1->setLineThickness(0);
    r_1->setLineColor(kWhite);
    r_1->setFillColor(kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 0, 3474, 196});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, width, 12});
    gb_2->setBackColor(vt::kButtonFace);

    dw_1 = add<vt::DataWindow>("dw_1", {73, 336, 4535, listHeight});
    dw_1->setDataObject("dw_guakaodeng_xin_view");
    dw_2 = add<vt::DataWindow>("dw_2", cardPrint);
    dw_2->setVisible(false);
    dw_2->setDataObject("dw_guakaodeng_xin_xiu_list_print");
    dw_1->bringToTop();
    // The white rectangle r_1 is created later and covers the same place, so the heading has to be
    // raised or it would be hidden.
    st_3->bringToTop();

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    dw_1->on("clicked", [this](vt::Args& a) {
        const long row = a.toLong(2);
        // A click outside the rows gives row 0 and leaves the current row alone.
        if (row > 0) dw_1->setRow(row);
    });
}

vt::CommandButton* registration_list::button(const char* name, const char* text, vt::Rect r) {
    vt::CommandButton* b = add<vt::CommandButton>(name, r);
    b->setText(text);
    return b;
}

void registration_list::wf_filter() {
    list_filter(dw_1, [this] {
        dw_1->retrieve();
        dw_1->filter();
    });
}

void registration_list::wf_print_cards() {
    dw_2->setTransObject(vt::sqlca());
    // The cards are read from the database by dw_2 itself, so a filter set on dw_1 does not narrow
    // them.
    dw_2->retrieve();
    gf_dw_printpreview_popup(dw_2);
}

void registration_list::wf_print_tool() {
    list_print(dw_1, "挂靠车辆信息列表", vt::globals().get("is_报表标题").toString(), 1);
}

void registration_list::wf_export() {
    list_export(dw_1);
}

void registration_list::wf_open_current(const char* window) {
    // Moves an edit still open in a cell into the buffer, where getItem reads.
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    vt::OpenWithParm(window, dw_1->getItem(row, "登记编号").toString());
}

void registration_list::wf_delete() {
    list_delete(dw_1, [this](long row) {
        // The plate must match as well as the id: if the stored plate has changed since the list
        // was read, the statement finds no row and deletes nothing.
        return row_act_told(vt::sqlca(), "delete from table_车辆登记表 where id = :id and 车牌号码 = :plate",
                            {dw_1->getItem(row, "id"), dw_1->getItem(row, "车牌号码")});
    });
}
