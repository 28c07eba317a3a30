/*
 * Shows a stored receipt in a print layout and opens the print preview on it. The receipt number
 * comes from the typed box or from the focused row of the list, and both ways end in wf_fapiao,
 * which fills the layout and keeps the number in shown_. Printing asks first, stores the print
 * count, fills the layout again and then reads the list again.
 */
#include "w_shoukuan_print.h"

#include <string>

#include "datawindow/definition.h"
#include "f_dberror_box.h"
#include "form_controls.h"
#include "frame_colours.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "receipt_fill.h"
#include "receipt_print_count.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value_text.h"

namespace {

// Red sits in the lowest byte and blue in the third, so pure blue is 255 * 65536 = 16711680.
constexpr long kBlue = 16711680;  // RGB(0,0,255)

// A typed receipt number; text that is no number reads as 0, and a number too large for any receipt
// stays too large instead of wrapping onto another one.
long receiptNumber(const std::string& text) {
    return static_cast<long>(vt::Decimal::parse(vt::Trim(text)).value_or(vt::Decimal()).toLongLong());
}

}  // namespace

w_shoukuan_print::w_shoukuan_print() {
    setClassName("w_shoukuan_print");
    setWindowType(vt::WindowType::Response);
    setTitle("发票打印");
    resize(3456, 2184);
    setBackColor(67108864);
    setCenter(true);

    st_9 = add<vt::StaticText>("st_9", {46, 52, 430, 76});
    st_9->setText("发票号：");
    st_9->setFont("宋体", -14, 700);
    st_9->setTextColor(kNavy);
    sle_id = add<vt::SingleLineEdit>("sle_id", {480, 40, 530, 100});
    sle_id->setFont("宋体", -12);
    sle_id->setTabOrder(10);
    cb_save = form_button(*this, "cb_save", {1070, 36, 402, 108}, "提取数据", 40);
    cb_1 = form_button(*this, "cb_1", {1510, 36, 402, 108}, "打  印", 50);
    cb_2 = form_button(*this, "cb_2", {1950, 36, 402, 108}, "关闭", 60);
    cb_exit = form_button(*this, "cb_exit", {2390, 36, 402, 108}, "退  出", 70);
    gb_2 = form_frame(*this, "gb_2", {23, 172, 3401, 560}, "尚未打印发票列表", kBlue);
    dw_fapiaomingxi_weidayin = add<vt::DataWindow>("dw_fapiaomingxi_weidayin", {50, 236, 3346, 476});
    dw_fapiaomingxi_weidayin->setDataObject("d_fapiaomingxi_weidayin");
    dw_fapiaomingxi_weidayin->setScrollBars(true, false);
    dw_fapiaomingxi_weidayin->setTabOrder(30);
    gb_1 = form_frame(*this, "gb_1", {23, 748, 3401, 1320}, "发 票", kNavy);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {50, 812, 3346, 1236});
    dw_fapiao->setDataObject("d_fapiao_print");
    dw_fapiao->setScrollBars(true, true);
    dw_fapiao->setTabOrder(20);

    on("open", [this](vt::Args&) {
        dw_fapiao->modify("t_title.text=" +
                          vt::dw::tildeQuote(textOf(vt::globals().get("is_报表标题")) + "收款收据"));
        // The list needs its transaction before the first retrieve; the retrieve in print() relies
        // on this one setting.
        dw_fapiaomingxi_weidayin->setTransObject(vt::sqlca());
        dw_fapiaomingxi_weidayin->retrieve();
    });
    entry_box_colours(sle_id);
    sle_id->bindEvent("en_downkey", vt::EventId::KeyDown);
    sle_id->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) == vt::KeyEnter) lookUp();
        return 0;
    });
    cb_save->on("clicked", [this](vt::Args&) { lookUp(); });
    dw_fapiaomingxi_weidayin->setCurrentRowLit(true);
    dw_fapiaomingxi_weidayin->on("rowfocuschanged", [this](vt::Args& a) {
        const long row = a.toLong(0);
        // A row below 1 is no row, so there is no number to read and the receipt shown stays as it
        // is.
        if (row < 1) return;
        il_fapiaohao = static_cast<long>(dw_fapiaomingxi_weidayin->getItem(row, "fapiaohao").toInt64());
        // The box follows the list, so 提取数据 pressed next looks up this same receipt.
        sle_id->setText(std::to_string(il_fapiaohao));
        wf_fapiao(il_fapiaohao);
    });
    cb_1->on("clicked", [this](vt::Args&) { print(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_shoukuan_print::wf_fapiao(long ll_fapiaohao) {
    receipt_fill(dw_fapiao, ll_fapiaohao, "收款收据");
    shown_ = ll_fapiaohao;
}

void w_shoukuan_print::lookUp() {
    il_fapiaohao = receiptNumber(sle_id->text());
    // Only a receipt in force can be printed again.
    int64_t count = 0;
    // A receipt passes if at least one of its lines is not void: with three lines and one void the
    // count is 2. A line whose bz_zuofei is null is not counted, since null <> 1 is not true in
    // SQL. A failed read gives the same message as a count of 0, and both leave the layout
    // untouched.
    if (vt::sqlca().selectInto("select count(*) from fapiaomingxi where fapiaohao = :f and bz_zuofei <> 1",
                               {vt::Value(static_cast<int64_t>(il_fapiaohao))}, {&count}) != 0 ||
        count < 1) {
        vt::MessageBox("友情提示", "找不到该发票号的记录,请核实!");
        return;
    }
    wf_fapiao(il_fapiaohao);
}

void w_shoukuan_print::print() {
    // OK is button 1 and also the default; any other answer leaves before anything is counted.
    if (vt::MessageBox("友情提示", "是否确定立即打印发票?", vt::MsgIcon::Question, vt::MsgButtons::OKCancel,
                       1) != 1)
        return;
    // The print counter is an action of its own, stored before the preview opens.
    vt::Transaction& tx = vt::sqlca();
    // The count runs first, as the argument, and its result goes to money_commit. A failure is
    // reported, but the preview still opens.
    if (const money_result r = money_commit(tx, receipt_count_print(tx, il_fapiaohao)); !r.ok())
        f_dberror_box(r.error);
    // Shown as stored now: a receipt voided since it was shown has nothing left to print.
    if (shown_) wf_fapiao(*shown_);
    gf_dw_printpreview_popup(dw_fapiao);
    // Read again once the count has been dealt with and the preview call has returned, so the list
    // shows what the database holds now.
    dw_fapiaomingxi_weidayin->retrieve();
}
