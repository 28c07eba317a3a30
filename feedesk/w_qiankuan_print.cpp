/*
 * Builds a small window that fetches one stored receipt by number and prints it. Enter in sle_id
 * and the button cb_save both lead to lookUp, which first counts matching back-payments and only
 * then lets wf_fapiao fill dw_fapiao. Printing is a separate step that works on whatever dw_fapiao
 * holds.
 */
#include "w_qiankuan_print.h"

#include <string>

#include "datawindow/definition.h"
#include "form_controls.h"
#include "frame_colours.h"
#include "gf_dw_printpreview_popup.h"
#include "host_globals.h"
#include "qiankuan_receipt_fill.h"
#include "sql/transaction.h"
#include "text/text.h"

namespace {

// A typed document number; text that is no number reads as 0, and a number too large for any document
// stays too large instead of wrapping onto another one.
long documentNumber(const std::string& text) {
    // Surrounding spaces are dropped, so " 12 " gives 12, while "abc" or an empty box gives 0.
    return static_cast<long>(vt::Decimal::parse(vt::Trim(text)).value_or(vt::Decimal()).toLongLong());
}

}  // namespace

w_qiankuan_print::w_qiankuan_print() {
    setClassName("w_qiankuan_print");
    setWindowType(vt::WindowType::Response);
    setTitle("补交欠款发票打印");
    resize(3456, 1700);
    setBackColor(67108864);
    setCenter(true);

    cb_2 = form_button(*this, "cb_2", {1950, 36, 402, 108}, "关闭", 50);
    dw_fapiao = add<vt::DataWindow>("dw_fapiao", {50, 236, 3346, 1340});
    dw_fapiao->setDataObject("d_qiankuan_print");
    dw_fapiao->setScrollBars(true, true);
    dw_fapiao->setTabOrder(60);
    st_9 = add<vt::StaticText>("st_9", {46, 52, 430, 76});
    st_9->setText("发票号：");
    st_9->setFont("宋体", -14, 700);
    st_9->setTextColor(kNavy);
    cb_save = form_button(*this, "cb_save", {1070, 36, 402, 108}, "提取数据", 20);
    cb_1 = form_button(*this, "cb_1", {1510, 36, 402, 108}, "打  印", 30);
    cb_exit = form_button(*this, "cb_exit", {2390, 36, 402, 108}, "退  出", 40);
    sle_id = add<vt::SingleLineEdit>("sle_id", {480, 40, 530, 100});
    sle_id->setFont("宋体", -12);
    sle_id->setTabOrder(10);
    gb_1 = add<vt::GroupBox>("gb_1", {23, 172, 3401, 1430});
    gb_1->setText("欠款发 票");
    gb_1->setFont("宋体", -9);
    gb_1->setTextColor(kNavy);

    on("open", [this](vt::Args&) {
        // A null title counts as empty, leaving just "收款收据". The text is quoted because modify
        // parses its argument, and a quote mark inside the title could otherwise end the
        // expression early.
        const vt::Value title = vt::globals().get("is_报表标题");
        dw_fapiao->modify(
            "t_title.text=" +
            vt::dw::tildeQuote((title.isNull() ? std::string() : title.toString()) + "收款收据"));
        dw_fapiao->setTransObject(vt::sqlca());
    });
    entry_box_colours(sle_id);
    sle_id->bindEvent("en_downkey", vt::EventId::KeyDown);
    sle_id->on("en_downkey", [this](vt::Args& a) -> vt::Value {
        il_fapiaohao = documentNumber(sle_id->text());
        if (a.toLong(0) == vt::KeyEnter) lookUp(il_fapiaohao, "友情提示");
        return 0;
    });
    // Reads the box afresh instead of using il_fapiaohao, which is updated only by key presses and
    // would miss a number pasted with the mouse.
    cb_save->on("clicked", [this](vt::Args&) { lookUp(documentNumber(sle_id->text()), "信息提示"); });
    // Previews the receipt already loaded; a number typed since then has to be fetched first.
    cb_1->on("clicked", [this](vt::Args&) { gf_dw_printpreview_popup(dw_fapiao); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_qiankuan_print::wf_fapiao(long ll_fapiaohao) {
    qiankuan_receipt_fill(dw_fapiao, ll_fapiaohao);
}

void w_qiankuan_print::lookUp(long number, const char* title) {
    // A receipt is printed for back-payments in force only.
    int64_t count = 0;
    vt::Transaction& tx = vt::sqlca();
    // All four conditions must hold on the same row. A row whose bz_zuofei is null is not counted,
    // since in SQL null <> 1 is not true.
    const long rc = tx.selectInto(
        "select count(*) from qiankuanmingxi where id2 = :n and qiankuanleixing = 2 and bz_zuofei <> 1 and "
        "qiankuan < 0",
        {vt::Value(static_cast<int64_t>(number))}, {&count});
    // Ends the read before a message box can wait on the user. It acts on the shared sqlca, so
    // uncommitted work there would be dropped too.
    tx.rollback();
    // A failed query and a number without a match get the same message, and both leave dw_fapiao
    // untouched.
    if (rc != 0 || count < 1) vt::MessageBox(title, "找不到该发票号的记录,请核实!");
    if (rc != 0 || count < 1) return;
    wf_fapiao(number);
}
