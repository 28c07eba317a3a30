/*
 * Takes an accident report on a free-form pop-up sheet and can print the claim slip of the plate
 * entered. The single row in dw_1 is typed by hand or filled by the finder window, which reports
 * its choice through wf_vehicle_picked into picked_. F5, the save button and the question on
 * leaving all end in write(), which inserts the row with the pickers' moments and commits. print()
 * is separate: it retrieves by plate into the hidden dw_print and does not save first.
 */
#include "w_vazarad_shigu_baoan_add_new.h"

#include "accident_case.h"
#include "check_digit.h"
#include "coreframe_users.h"
#include "entry_form.h"
#include "f_barcode2string.h"
#include "f_failure_box.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "sql/report_hold.h"
#include "text/text.h"

namespace {

constexpr long kTimeStyle = 0x46000009;
constexpr long kSilver = 12632256;  // RGB(192, 192, 192)

std::string tishi() {
    return vt::globals().get("gs_tishi").toString();
}

}  // namespace

w_vazarad_shigu_baoan_add_new::w_vazarad_shigu_baoan_add_new() {
    setClassName("w_vazarad_shigu_baoan_add_new");
    setWindowType(vt::WindowType::Popup);
    setTitle("车辆出险报案登记表");
    setIcon("Information!");
    setMaxBox(false);
    resize(3282, 1884);
    setCenter(true);

    r_1 = add<vt::RectangleControl>("r_1", {9, 4, 1317, 200});
    r_1->setLineColor(16777215);
    r_1->setFillColor(kSilver);
    st_3 = add<vt::StaticText>("st_3", {60, 50, 1200, 110});
    st_3->setText("车辆出险报案登记表");
    st_3->setFont("楷体_GB2312", -16, 700);
    st_3->setBackColor(kSilver);
    p_1 = add<vt::Picture>("p_1", {3282 - 2254, 4, 2254, 200});
    p_1->setPictureName("BMP\\BT_1.bmp");
    gb_2 = add<vt::GroupBox>("gb_2", {0, 204, 3282, 32});
    gb_1 = add<vt::GroupBox>("gb_1", {23, 260, 3232, 1300});
    dw_1 = add<vt::DataWindow>("dw_1", {46, 320, 3086, 1216});
    dw_1->setDataObject("d_vazarad_baoan");
    dw_1->setBorder(false);
    // The finder button at the right end of the plate field; the pickers over the two moments.
    pb_1 = add<vt::PictureButton>("pb_1", {46 + 895, 320 + 16, 85, 76});
    pb_1->setPictureName("Custom050!");
    // Offsets count from the corner of dw_1, 46 and 320: 46 + 2160 = 2206 and 320 + 8 = 328.
    // Moving dw_1 means moving the pickers and pb_1 as well.
    uo_1 = add<uo_comctl_datetime>("uo_1", {46 + 2160, 320 + 8, 440, 92});
    uo_2 = add<uo_comctl_datetime>("uo_2", {46 + 2605, 320 + 8, 440, 92});
    uo_2->style = kTimeStyle;
    uo_3 = add<uo_comctl_datetime>("uo_3", {46 + 2160, 320 + 408, 440, 92});
    uo_4 = add<uo_comctl_datetime>("uo_4", {46 + 2605, 320 + 408, 440, 92});
    uo_4->style = kTimeStyle;
    dw_print = add<vt::DataWindow>("dw_print", {0, 0, 100, 100});
    // Serves only as the source of the print preview, so its size and place do not matter.
    dw_print->setVisible(false);
    cb_3 = add<vt::CommandButton>("cb_3", {1390, 1620, 430, 112});
    cb_3->setText("[F5]保存");
    cb_1 = add<vt::CommandButton>("cb_1", {1870, 1620, 430, 112});
    cb_1->setText("[F6]打印");
    cb_2 = add<vt::CommandButton>("cb_2", {2350, 1620, 430, 112});
    cb_2->setText("[ESC]放弃");

    on("open", [this](vt::Args&) {
        for (uo_comctl_datetime* p : {uo_1, uo_2, uo_3, uo_4}) {
            p->of_setdate(vt::Value(vt::Now()));
            p->bringToTop();
        }
        st_3->bringToTop();
        // The finder button overlaps dw_1 and would be covered by it otherwise.
        pb_1->bringToTop();
        dw_1->setTransObject(vt::sqlca());
        dw_1->reset();
        dw_1->insertRow(0);
    });
    on("key", [this](vt::Args& a) -> vt::Value {
        const long key = a.toLong(0);
        if (key == vt::KeyEscape) {
            // Closing this way still meets the question about unsaved entries, as the [ESC] button
            // does.
            vt::Close(this);
        } else if (key == vt::KeyF1 + 4) {
            // KeyF1 + 4 is F5. The key triggers the button's own event, so both take the same path
            // through save().
            cb_3->triggerEvent("clicked");
        }
        return 0;
    });
    on("resize", [this](vt::Args&) { users_banner_resize(this, p_1, r_1, gb_2); });
    pb_1->on("clicked", [](vt::Args&) {
        // The shared return value is emptied first, so that an earlier pick is not still in it
        // when the finder opens.
        popwindowreturn = {};
        vt::Open("w_car_find_vazarad_baoan");
    });
    cb_3->on("clicked", [this](vt::Args&) { save(); });
    cb_1->on("clicked", [this](vt::Args&) { print(); });
    // Yes runs the same write() as the save button; a failed write returns false and the form
    // stays open with its entries.
    entry_leave_question(this, dw_1, [this] {
        const money_result saved = write();
        accident_case_failure_box(saved, "错误！！！", "保存失败");
        return saved.ok();
    });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    // Enter walks through the fields like Tab: from column 14 it tabs on, from column 15 or later
    // it goes back to column 1. Returning 1 tells the control that the key was handled.
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        if (dw_1->getColumn() < 15) {
            dw_1->sendTab();
            return 1;
        }
        dw_1->setColumn(1);
        return 0;
    });
    dw_1->on("itemerror", [this](vt::Args&) -> vt::Value {
        vt::MessageBox("数据类型不匹配",
                       "请在数据窗口第" + std::to_string(dw_1->getColumn()) + "列输入正确的格式!");
        // 1 rejects the value without the control's standard message, since the window has just
        // shown its own.
        return 1;
    });
}

money_result w_vazarad_shigu_baoan_add_new::write() {
    vt::Transaction& tx = vt::sqlca();
    long row = dw_1->getRow();
    // With no current row, getRow() is 0 and the first row is taken.
    if (row < 1) row = 1;
    // A failure is told once, by the form's text with its reason (the failure survives the rollback).
    const vt::ReportHold held(tx);
    if (row > dw_1->rowCount()) {
        // No row to insert: the transaction is ended here because money_commit is not reached.
        tx.rollback();
        return money_result::failed(tx);
    }
    // accident_case_insert takes the accident moment before the report moment. Here uo_3 and uo_4
    // hold the accident, unlike in w_vazarad_shigu_baoan_add, where uo_1 and uo_2 do; swapping the
    // pairs would store each moment in the other's place.
    const money_result saved = money_commit(
        tx, accident_case_insert(*dw_1, row, picker_moment(uo_3, uo_4), picker_moment(uo_1, uo_2), picked_));
    // The row is stored: nothing of it is left to ask about on the way out.
    if (saved.ok()) dw_1->model().resetUpdate();
    return saved;
}

void w_vazarad_shigu_baoan_add_new::save() {
    if (const money_result saved = write(); !saved.ok()) {
        accident_case_failure_box(saved, tishi(), "数据提交失败！");
        return;
    }
    const int answer = vt::MessageBox(tishi(), "保存成功，是否继续录入?", vt::MsgIcon::Question,
                                      vt::MsgButtons::OKCancel, 2);
    // Anything but OK (1) closes the form; Cancel is the default button.
    if (answer != 1) {
        vt::Close(this);
        return;
    }
    dw_1->reset();
    dw_1->insertRow(0);
    // The next report starts without a remembered vehicle, so the plate check of the last one
    // cannot carry over.
    picked_.reset();
    dw_1->setColumn("chehao");
}

void w_vazarad_shigu_baoan_add_new::print() {
    const long row = dw_1->getRow();
    // The row number is checked before getItem; without a valid row the plate is empty.
    is_编号 = row >= 1 && row <= dw_1->rowCount() ? vt::Trim(dw_1->getItem(row, "chehao").toString()) : "";
    // The print layout is loaded on the first print and kept for later ones, while the data is
    // retrieved anew each time.
    if (dw_print->dataObject().empty()) dw_print->setDataObject("dw_shigu_lipei_print");
    dw_print->setTransObject(vt::sqlca());
    dw_print->retrieve({vt::Value(is_编号)});
    gf_dw_printpreview_popup(dw_print);
}

vt::Value w_vazarad_shigu_baoan_add_new::check_digit(const vt::Value& barcode) {
    // The leading :: is needed: the member hides the global function of the same name, and an
    // unqualified call would call itself without end.
    return ::check_digit(barcode);
}

std::string w_vazarad_shigu_baoan_add_new::f_barcode2string(const vt::Value& barcode) {
    // Qualified for the same reason as in check_digit.
    return ::f_barcode2string(barcode);
}
