/*
 * Extends the list frame with a typed number that can be voided or restored, and with two radio
 * buttons that choose which state is listed. A radio button sets the state as the retrieval
 * argument and reads the list. The void and restore buttons share wf_zuofei, which leaves the
 * change to the derived wf_void, turns its outcome into a message and reads the list again. Delete
 * runs the base frame's sequence, which calls back into the check and the purge defined here.
 */
#include "number_void_frame.h"

#include "row_guard.h"
#include "sql/transaction.h"
#include "text/text.h"

number_void_frame::number_void_frame(list_frame_settings list, number_void_settings settings)
    : list_frame(std::move(list)), voids_(settings) {
    // This fills the base frame's st_1 pointer, which is still null here when the list record has
    // no heading.
    st_1 = add<vt::StaticText>("st_1", {9, 28, 1070, 124});
    st_1->setText(settings.heading);
    st_1->setFont("Arial", -20);
    rb_1 = add<vt::RadioButton>("rb_1", {1531, 76, 457, 92});
    rb_1->setText("未作废");
    // The read at open uses the list record's own arguments, so they must hold state 0 to agree
    // with this button.
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {2007, 80, 457, 92});
    rb_2->setText("已作废");
    st_2 = add<vt::StaticText>("st_2", {1102, 200, 818, 72});
    st_2->setText(settings.label);
    sle_number = add<vt::SingleLineEdit>(settings.box, {1888, 188, 357, 92});
    sle_number->setTabOrder(1);
    cb_1 = add<vt::CommandButton>("cb_1", {2354, 184, 361, 108});
    cb_1->setText("作废");
    cb_2 = add<vt::CommandButton>(settings.restoreButton, {2757, 184, 379, 108});
    cb_2->setText("取消作废");
    for (vt::Control* c : std::initializer_list<vt::Control*>{rb_1, rb_2, st_2, sle_number, cb_1, cb_2})
        c->setFont("Arial", -12);
    for (vt::Control* c : std::initializer_list<vt::Control*>{st_1, rb_1, rb_2, st_2})
        c->setBackColor(vt::kButtonFace);
    // The number row reaches down over the rule.
    for (vt::Control* c : std::initializer_list<vt::Control*>{sle_number, cb_1, cb_2}) c->bringToTop();

    rb_1->on("clicked", [this](vt::Args&) { wf_list(0); });
    rb_2->on("clicked", [this](vt::Args&) { wf_list(1); });
    cb_1->on("clicked", [this](vt::Args&) { wf_zuofei(false); });
    cb_2->on("clicked", [this](vt::Args&) { wf_zuofei(true); });
}

void number_void_frame::wf_list(int state) {
    wf_set_arguments({vt::Value(state)});
    wf_retrieve();
}

void number_void_frame::wf_zuofei(bool restore) {
    if (voids_.emptyText && sle_number->text().empty()) {
        vt::MessageBox(voids_.emptyTitle, voids_.emptyText);
        return;
    }
    // A restore and a void share the outcome codes, and the flag picks the text: kVoidMissing
    // shows notVoid for a restore and notFound for a void.
    switch (wf_void(vt::Trim(sle_number->text()), restore)) {
        case kVoidDone:
            vt::MessageBox("提示", restore ? voids_.restored : "作废成功!");
            break;
        case kVoidMissing:
            vt::MessageBox("提示", restore ? voids_.notVoid : voids_.notFound);
            break;
        case kVoidReported:
            break;
        case kVoidChanged:
            row_changed_message();
            break;
        // Takes kVoidFailed and also any code not listed above, so an unknown outcome is told as a
        // failure.
        default:
            vt::MessageBox("提示", restore ? voids_.restoreFailed : voids_.voidFailed);
    }
    // The button is set before the read because the next line takes the state from the radio
    // buttons.
    if (voids_.backToInForce || (restore && voids_.restoreBackToInForce)) rb_1->setChecked(true);
    wf_list(rb_2->checked() ? 1 : 0);
}

void number_void_frame::wf_delete() {
    if (voids_.inForceDeleteRefusal && rb_1->checked()) {
        vt::MessageBox("提示", voids_.inForceDeleteRefusal);
        return;
    }
    // The list is read again for the state the radio buttons show.
    wf_set_arguments({vt::Value(rb_2->checked() ? 1 : 0)});
    list_frame::wf_delete();
}

long number_void_frame::wf_number(const std::string& number) {
    return static_cast<long>(vt::Long(number));
}

bool number_void_frame::wf_delete_allowed(long row) {
    // A null flag counts as 0, a document still in force, and is refused like one.
    const vt::Value state = dw_1->getItem(row, "bz_zuofei");
    if (state.isNull() || state.toDecimal().toLongLong() == 0) {
        vt::MessageBox("提示", "该条记录未作废！不能在删除");
        return false;
    }
    return true;
}

// The row is not taken out of dw_1 here, unlike in the base version; it leaves the list when the
// rows are read again. With the default key and an update table t, the statement is "delete from t
// where id = :id and bz_zuofei = 1". A different key must name both a column of dw_1 and a column
// of that table.
money_result number_void_frame::wf_delete_row(long row) {
    const std::string table = dw_1->describe("DataWindow.Table.UpdateTable");
    return row_act_told(vt::sqlca(),
                        "delete from " + table + " where " + voids_.key + " = :id and bz_zuofei = 1",
                        {dw_1->getItem(row, voids_.key)});
}
