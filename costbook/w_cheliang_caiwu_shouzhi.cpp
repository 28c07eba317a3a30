/*
 * Runs the cash book's entry form. wf_open loads a record or starts a blank one depending on the
 * key, the buttons and the leave question store it through wf_save, and of_retarget moves an open
 * form to another key. Every path works on the shared transaction sqlca, so each failed step is
 * rolled back before the form carries on. The caption in st_3 doubles as state, telling a
 * correction from a new record when the window closes.
 */
#include "w_cheliang_caiwu_shouzhi.h"

#include <optional>

#include "entry_form.h"
#include "form_banner.h"
#include "sql/transaction.h"

namespace {

constexpr const char* kNewCaption = "收支管理增加登记";
// Compared with st_3's text in the close handler, so the caption must be set from this constant
// and nowhere overwritten during a correction.
constexpr const char* kCorrectionCaption = "收支管理增加修改";
// A colour number is red + 256 * green + 65536 * blue; 192 for each gives 12632256.
constexpr long kSilver = 192 + 256 * 192 + 65536 * 192;

}  // namespace

w_cheliang_caiwu_shouzhi::w_cheliang_caiwu_shouzhi() {
    setClassName("w_cheliang_caiwu_shouzhi");
    setWindowType(vt::WindowType::Popup);
    setTitle("收支管理");
    resize(2697, 1460);
    setMaxBox(false);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    st_3 = add<vt::StaticText>("st_3", {37, 48, 1000, 96});
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kSilver);
    p_1 = add<vt::Picture>("p_1", {1248, 0, 1420, 196});
    banner_picture(p_1);
    gb_2 = add<vt::GroupBox>("gb_2", {0, 188, 2697, 36});
    dw_1 = add<vt::DataWindow>("dw_1", {55, 284, 2560, 880});
    dw_1->setDataObject("dw_caiwu_shouzhi");
    dw_1->setBorder(false);
    dw_1->setTabOrder(10);
    cb_1 = add<vt::CommandButton>("cb_1", {1362, 1232, 375, 108});
    cb_1->setText("[F4]打印");
    cb_3 = add<vt::CommandButton>("cb_3", {1746, 1232, 375, 108});
    cb_3->setText("[F5]保存");
    cb_2 = add<vt::CommandButton>("cb_2", {2130, 1232, 375, 108});
    cb_2->setText("[ESC]放弃");
    for (vt::CommandButton* b : {cb_1, cb_3, cb_2}) b->setFont("Arial", -9);
    gb_1 = add<vt::GroupBox>("gb_1", {27, 236, 2624, 960});
    for (vt::GroupBox* g : {gb_2, gb_1}) g->setBackColor(vt::kButtonFace);
    r_1 = add<vt::RectangleControl>("r_1", {9, 0, 1339, 196});
    r_1->setLineThickness(0);
    r_1->setLineColor(16777215);
    r_1->setFillColor(kSilver);
    // The rectangle and group box were created after these two controls and overlap them, so both
    // are raised to stay visible.
    dw_1->bringToTop();
    st_3->bringToTop();

    on("open", [this](vt::Args&) { wf_open(openMessage().stringParm); });
    on("close", [this](vt::Args&) {
        // Saving does not change the caption, so a correction still refreshes the edit list when
        // closed after its row was saved and cleared.
        if (st_3->text() == kCorrectionCaption) entry_reread_list("w_cheliang_caiwu_shouzhi_edit");
    });
    banner_resize(this, p_1, r_1, gb_2);
    entry_form_keys(this, dw_1, cb_3);
    entry_itemerror(dw_1);
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        // Enter moves to the next field as Tab does; the 1 returned stops the DataWindow's own
        // handling of the key.
        dw_1->sendTab();
        return 1;
    });

    for (vt::CommandButton* save : {cb_1, cb_3})
        save->on("clicked", [this](vt::Args&) {
            if (!wf_save()) {
                vt::MessageBox("数据", "数据保存失败！");
                return;
            }
            vt::MessageBox("数据", "数据保存成功！");
            dw_1->setTransObject(vt::sqlca());
            // reset only empties the buffers and marks nothing for deletion, so the record just
            // stored stays in the table.
            dw_1->reset();
            dw_1->insertRow(0);
        });
    entry_leave_question(this, dw_1, [this] {
        if (wf_save()) return true;
        // The input stays for another try.
        vt::MessageBox("错误！！！", "保存失败");
        return false;
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_cheliang_caiwu_shouzhi::wf_open(const std::string& key) {
    // Kept so that of_retarget can tell a request for the same record from one for another.
    is_收支编号 = key;
    vt::Transaction& sqlca = vt::sqlca();
    dw_1->setTransObject(sqlca);
    if (key.empty()) {
        dw_1->reset();
        const long row = dw_1->insertRow(0);
        dw_1->setColumn("收支编号");
        st_3->setText(kNewCaption);
        vt::DateTime now;
        if (sqlca.selectInto("select getdate ( ) from sysobjects", {}, {&now}) == 0) {
            dw_1->setItem(row, "发生日期", vt::Value(now));
        } else {
            // Without a server time the date stays empty and the form still opens; the rollback
            // ends the failed read.
            sqlca.rollback();
        }
        dw_1->setItem(row, "操作员", vt::globals().get("gs_yhmc"));
        return;
    }
    dw_1->retrieve({vt::Value(key)});
    if (sqlca.unitOfWorkFailed()) sqlca.rollback();
    st_3->setText(kCorrectionCaption);
}

bool w_cheliang_caiwu_shouzhi::wf_save() {
    vt::Transaction& sqlca = vt::sqlca();
    // acceptText first brings the field still being edited into the buffer. The false makes update
    // keep the modified flags, which are cleared only after the commit: if the commit fails, the
    // row still counts as changed and the next save writes it again.
    if (dw_1->acceptText() == 1 && dw_1->update(true, false) == 1 && sqlca.commit() == 0) {
        dw_1->model().resetUpdate();
        return true;
    }
    sqlca.rollback();
    return false;
}

bool w_cheliang_caiwu_shouzhi::of_holds_typing() const {
    // The date and operator the form proposes are no typing; a date or an operator the clerk typed over
    // them is.
    return dw_1->holdsUserInput();
}

void w_cheliang_caiwu_shouzhi::of_retarget(const std::string& key) {
    // Typed input wins over the request: a form holding "12" with edits ignores a call for "15",
    // while an untouched one goes on to load it.
    if (key == is_收支编号 || of_holds_typing()) return;
    // A finder left open picked for the record the form held: it closes with it.
    if (vt::closeOpenedFrom(this) != 1) return;
    // Ends any unit of work left from the previous record before the next one is read.
    vt::sqlca().rollback();
    wf_open(key);
}
