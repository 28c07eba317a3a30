/*
 * Shows the receipt of one voucher and prints it after a confirmation. The voucher comes from a
 * row of the unprinted list, which fills the receipt directly, or from the typed number, which
 * first passes the check in lookUp; both paths end in wf_fapiao. Two numbers are kept apart:
 * il_fapiaohao follows the input, while shown_ follows the receipt and is the one that print
 * marks. After the preview the list is read again.
 */
#include "w_dueroll_print.h"

#include "datawindow/definition.h"
#include "dues_payment.h"
#include "dues_receipt_fill.h"
#include "form_controls.h"
#include "frame_colours.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// A colour is packed as red + green * 256 + blue * 65536, so full blue is 255 * 65536 = 16711680.
constexpr long kBlue = 16711680;  // RGB(0,0,255)

}  // namespace

w_dueroll_print::w_dueroll_print() : w_dueroll_print(Kind{}) {}

w_dueroll_print::w_dueroll_print(const Kind& kind) : kind_(kind) {
    setClassName(kind.className);
    setWindowType(vt::WindowType::Response);
    setTitle("管理费发票补打");
    resize(3456, 2184);
    setBackColor(vt::kButtonFace);
    setCenter(true);

    cb_2 = form_button(*this, "cb_2", {2382, 68, 375, 104}, "关闭", 120);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {50, 1032, 3305, 964});
    dw_fapiao->setDataObject(kind.receipt);
    dw_fapiao->setScrollBars(true, true);
    dw_fapiao->setTabOrder(40);
    st_9 = add<vt::StaticText>("st_9", {439, 64, 389, 76});
    st_9->setText("凭证号：");
    st_9->setFont("宋体", -14, 700);
    st_9->setTextColor(kNavy);
    cb_save = form_button(*this, "cb_save", {1618, 64, 343, 112}, "提取数据", 100);
    cb_1 = form_button(*this, "cb_1", {2002, 64, 361, 112}, "打  印", 110);
    cb_exit = add<vt::CommandButton>("cb_exit", kind.exit);
    cb_exit->setText("退  出");
    cb_exit->setTabOrder(230);
    dw_fapiaomingxi_weidayin = add<vt::DataWindow>("dw_fapiaomingxi_weidayin", {46, 244, 3323, 664});
    dw_fapiaomingxi_weidayin->setDataObject(kind.list);
    dw_fapiaomingxi_weidayin->setScrollBars(true, true);
    dw_fapiaomingxi_weidayin->setTabOrder(50);
    sle_id = add<vt::SingleLineEdit>("sle_id", {805, 64, 768, 96});
    sle_id->setFont("宋体", -12);
    sle_id->setTabOrder(20);
    gb_1 = form_frame(*this, "gb_1", {23, 968, 3369, 1060}, "发 票", kNavy);
    gb_2 = form_frame(*this, "gb_2", {18, 180, 3383, 780}, "尚未打印发票列表-按缴费明细列出", kBlue);
    // With the default Kind this button lies over cb_2 from x 2382 to 2688, so it is raised to
    // stay in front; both buttons close the window.
    cb_exit->bringToTop();

    on("open", [this](vt::Args&) {
        dw_fapiao->modify("t_title.text=" +
                          vt::dw::tildeQuote(vt::globals().get("is_报表标题").toString() + "收款收据"));
        dw_fapiaomingxi_weidayin->setTransObject(vt::sqlca());
        dw_fapiaomingxi_weidayin->retrieve();
    });
    entry_box_colours(sle_id);
    sle_id->bindEvent("en_downkey", vt::EventId::KeyDown);
    sle_id->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        il_fapiaohao = vt::Trim(sle_id->text());
        if (a.toLong(0) == vt::KeyEnter) lookUp();
        return 0;
    });
    cb_save->on("clicked", [this](vt::Args&) {
        // The box is read again here because its text can change without a key press, for example
        // by pasting with the mouse.
        il_fapiaohao = vt::Trim(sle_id->text());
        lookUp();
    });
    dw_fapiaomingxi_weidayin->setCurrentRowLit(true);
    dw_fapiaomingxi_weidayin->on("rowfocuschanged", [this](vt::Args& a) {
        const long row = a.toLong(0);
        // Row 0 means that no row is current, as in an empty list; the box and the receipt then
        // keep what they have.
        if (row < 1) return;
        const vt::Value v = dw_fapiaomingxi_weidayin->getItem(row, "autoid");
        const std::string voucher = v.isNull() ? std::string() : v.toString();
        sle_id->setText(voucher);
        il_fapiaohao = voucher;
        wf_fapiao(voucher);
    });
    cb_1->on("clicked", [this](vt::Args&) { print(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_dueroll_print::wf_fapiao(const std::string& as_autoid) {
    dues_receipt_fill(dw_fapiao, *kind_.book, vt::Trim(as_autoid), vt::globals().get("gs_yhmc").toString(),
                      dues_receipt_date::Moment);
    // Set together with the fill so that print marks what is on screen. If the receipt shows
    // voucher 100 and 200 is typed without Enter, il_fapiaohao moves on to the typed text but
    // shown_ stays 100.
    shown_ = vt::Trim(as_autoid);
}

// Only a voucher with payments in force has a receipt to print.
void w_dueroll_print::lookUp() {
    // A number that is not found leaves the receipt and shown_ as they were, so the earlier
    // voucher stays on screen.
    if (dues_voucher_count(*kind_.book, il_fapiaohao) < 1) {
        vt::MessageBox("友情提示", "找不到该发票号的记录,请核实!");
        return;
    }
    wf_fapiao(il_fapiaohao);
}

void w_dueroll_print::print() {
    if (vt::MessageBox("友情提示", "是否确定立即打印发票?", vt::MsgIcon::Question, vt::MsgButtons::OKCancel,
                       1) != 1)
        return;
    // The mark is an action of its own, committed before the preview opens.
    vt::Transaction& tx = vt::sqlca();
    money_commit(tx, dues_mark_printed(tx, *kind_.book, shown_));
    gf_dw_printpreview_popup(dw_fapiao);
    // Read again only after the mark is committed, so that the voucher just marked can drop out of
    // the unprinted list.
    dw_fapiaomingxi_weidayin->retrieve();
}
