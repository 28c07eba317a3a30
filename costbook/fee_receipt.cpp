/*
 * Builds one printed receipt from a bill header row and its line store: header fields become
 * layout texts, and each line becomes a layout row while its paid amount is summed. The total is
 * written last, once the loop has seen every line.
 */
#include "fee_receipt.h"

#include <string>

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "dwmodel/datastore.h"
#include "f_num2rmb.h"
#include "window/window.h"

namespace {

// Each name both reads from the bill's lines and writes to the layout, so a column renamed in one
// data object must be renamed in the other.
constexpr const char* kLineColumns[] = {"费用名称", "费用类别", "收费标准",     "应收欠款", "本次应收",
                                        "本次实收", "欠款余额", "下次缴费时间", "收费编号", "车牌号"};

void setText(vt::DataWindow& print, const char* object, const std::string& text) {
    // The text becomes part of a modify expression, so it is quoted; a quote mark inside a remark
    // would otherwise end it early.
    print.modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

std::string textOf(const vt::Value& v) {
    return v.isNull() ? std::string() : vt::String(v);
}

}  // namespace

void fee_receipt_fill(vt::DataWindow& print, const vt::dw::DataStore& head, long headRow,
                      const vt::dw::DataStore& lines) {
    print.reset();
    setText(print, "t_1", vt::setting(kCompanyName) + "收费单据");
    setText(print, "t_21", vt::globals().get("ls_czymc").toString());
    setText(print, "t_3", textOf(head.getItem(headRow, "档案号")));
    setText(print, "t_6", textOf(head.getItem(headRow, "车主姓名")));
    setText(print, "t_8", textOf(head.getItem(headRow, "车牌号")));
    setText(print, "t_10", textOf(head.getItem(headRow, "车辆类别")));
    setText(print, "t_22", textOf(head.getItem(headRow, "收费编号")));
    setText(print, "t_23", textOf(head.getItem(headRow, "收费时间")));
    setText(print, "t_15", textOf(head.getItem(headRow, "备注")));

    vt::Decimal total = 0;
    for (long i = 1; i <= lines.rowCount(); ++i) {
        // A null amount leaves the total as it is: 100, null and 50 give 150, and a bill without
        // lines gives 0.
        const vt::Value paid = lines.getItem(i, "本次实收");
        if (!paid.isNull()) total = total + paid.toDecimal();
        const long row = print.insertRow(0);
        for (const char* column : kLineColumns) print.setItem(row, column, lines.getItem(i, column));
    }
    setText(print, "t_13", f_num2rmb(vt::Value(total)));
}
