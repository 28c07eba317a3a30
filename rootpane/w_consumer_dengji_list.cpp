#include "w_consumer_dengji_list.h"

#include "f_dberror_box.h"
#include "form_banner.h"
#include "list_export.h"
#include "sql/transaction.h"

namespace {

constexpr long kWhite = 16777215;

}  // namespace

w_consumer_dengji_list::w_consumer_dengji_list() {
    setClassName("w_consumer_dengji_list");
    setWindowType(vt::WindowType::Popup);
    setTitle("本店所有顾客资料列表");
    resize(4759, 2548);
    setIcon("Information!");
    setBackColor(vt::kButtonFace);
    setCenter(true);

    auto button = [this](const char* name, vt::Rect r, const char* caption, int tabOrder) {
        auto* b = add<vt::CommandButton>(name, r);
        b->setText(caption);
        b->setFont("Arial", -9);
        if (tabOrder) b->setTabOrder(tabOrder);
        return b;
    };
    auto heading = [this](const char* name, vt::Rect r, const char* text, long back) {
        auto* st = add<vt::StaticText>(name, r);
        st->setText(text);
        banner_heading(st, back);
        return st;
    };
    cb_1 = button("cb_1", {832, 2204, 425, 108}, "[F1] 添加新顾客", 130);
    cb_query = button("cb_查询", {1248, 2204, 352, 108}, "[F2] 查询", 120);
    st_1 = heading("st_1", {1975, 212, 923, 104}, "事故登记修改", vt::kButtonFace);
    cb_save = button("cb_保存", {2336, 2204, 352, 108}, "[F5] 保存", 110);
    cb_insert = button("cb_插入", {1605, 2204, 352, 108}, "[F3]插入", 100);
    cb_delete = button("cb_删除", {1947, 2204, 384, 108}, "[F4]删除", 100);
    cb_exit = button("cb_退出", {3081, 2204, 366, 108}, "[F7]退出", 100);
    cb_excel = button("cb_导入excel", {2693, 2204, 379, 108}, "[F6]导入excel", 100);
    cb_excel->setEnabled(false);
    cb_cancel = button("cb_取销", {2583, 764, 366, 112}, "[F6] 取销", 0);
    cb_cancel->setVisible(false);
    st_3 = heading("st_3", {123, 52, 1079, 96}, "本店所有顾客资料列表", kWhite);
    p_1 = add<vt::Picture>("p_1", {1248, 4, 3474, 192});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {27, 192, 3630, 20});
    gb_2->setFont("Arial", -9);
    gb_2->setTextColor(vt::kWindowText);
    gb_2->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {9, 8, 1243, 200});
    banner_band(r_1);
    cb_find = button("cb_查找", {2583, 520, 366, 112}, "[F3] 查 找", 0);
    cb_find->setVisible(false);
    dw_parent = add<vt::DataWindow>("dw_上级部门", {1632, 416, 846, 412});
    dw_parent->setVisible(false);
    dw_parent->setTabOrder(90);
    dw_parent->setDataObject("dw_depart_id_name");
    dw_1 = add<vt::DataWindow>("dw_1", {73, 344, 4462, 1824});
    dw_1->setDataObject("dw_consumer_dengji_list");

    on("open", [this](vt::Args&) {
        dw_1->setTransObject(vt::sqlca());
        dw_1->reset();
        dw_1->insertRow(0);
    });
    on("closequery", [](vt::Args&) {});
    cb_1->on("clicked", [](vt::Args&) { vt::Open("w_shigu_dengji"); });
    cb_query->on("clicked", [](vt::Args&) { vt::Open("w_shigu_dengji"); });
    cb_insert->on("clicked", [this](vt::Args&) {
        const long row = dw_1->insertRow(0);
        dw_1->scrollToRow(row);
        dw_1->setColumn(1);
    });
    cb_save->on("clicked", [this](vt::Args&) { save(); });
    cb_delete->on("clicked", [this](vt::Args&) { deleteCurrentRow(); });
    cb_excel->on("clicked", [this](vt::Args&) { saveAsSpreadsheet(); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    dw_1->on("clicked", [this](vt::Args& a) { dw_1->setRow(a.toLong(2)); });
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        return vt::Value(1);
    });
}

// A failed update has been reported by the data window's own database-error report, a failed commit by
// the database error box; the rows stay as edited for a second try.
void w_consumer_dengji_list::save() {
    vt::Transaction& tx = vt::sqlca();
    if (dw_1->update() != 1) {
        tx.rollback();
        return;
    }
    if (tx.commit() != 0) {
        f_dberror_box(tx.SQLErrText);
        return;
    }
    vt::MessageBox("数据", "数据保存成功！");
}

// "No" keeps the list as it is, unsaved rows included; after "Yes" the list is read again, so a row whose
// delete failed shows again.
void w_consumer_dengji_list::deleteCurrentRow() {
    const long row = dw_1->getRow();
    if (vt::MessageBox("注意", "是否真的删除当前行数据？", vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1) !=
        1) {
        return;
    }
    if (row > 0) dw_1->deleteRow(row);
    if (dw_1->update(true, false) == 1) {
        dw_1->model().resetUpdate();
        vt::sqlca().commit();
    } else {
        vt::sqlca().rollback();
    }
    dw_1->retrieve();
}

// Every row, without a row of column headers; an empty list too.
void w_consumer_dengji_list::saveAsSpreadsheet() {
    list_export(dw_1, false, false);
}
