/*
 * Fills the receipt for one borrowing or back-payment document in two reads: the document row by
 * its number, then the vehicle's owner and arrears. The header texts are blanked before the first
 * read, and when that read finds no document in force the function returns with them blank and no
 * row inserted. Otherwise one item row is added and the texts are set from the two reads.
 */
#include "qiankuan_receipt_fill.h"

#include <string>

#include "datawindow/definition.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "receipt_fill.h"
#include "text/text.h"
#include "value_text.h"
#include "window/window.h"

namespace {

void setText(vt::DataWindow* dw, const char* object, const std::string& text) {
    dw->modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

}  // namespace

void qiankuan_receipt_fill(vt::DataWindow* dw, long id2) {
    vt::Transaction& tx = vt::sqlca();
    dw->reset();
    setText(dw, "t_title", textOf(vt::globals().get("is_报表标题")) + "收款凭据");
    // These texts are set through modify rather than held in a row, and the early return below
    // leaves them as they stand here, so the blanking has to come before the select.
    for (const char* object : {"t_id", "t_fapiaohao", "t_chehao", "t_caozuoyuan", "t_chezhu", "t_yinfu",
                               "t_shifu", "t_24", "t_qiankuan", "t_date", "t_yijieqing"})
        setText(dw, object, "");
    vt::Value plate, vehicle = vt::Value::null(vt::Type::Long), when, operatorName, remark;
    vt::Value amount = vt::Value::null(vt::Type::Decimal), settled = vt::Value::null(vt::Type::Long);
    if (tx.selectInto("select chehao, danganhao, qiankuanriqi, caozuoyuan, qiankuan, yijieqing, beizhu from "
                      "qiankuanmingxi "
                      "where id2 = :n and qiankuanleixing = 2 and bz_zuofei <> 1",
                      {vt::Value(id2)},
                      {&plate, &vehicle, &when, &operatorName, &amount, &settled, &remark}) != 0)
        return;
    vt::Decimal received = amount.isNull() ? vt::Decimal(0) : amount.toDecimal();
    // A back-payment is stored below zero: -500 prints as 500.
    if (received.sign() < 0) received = -received;
    vt::Value owner, arrears = vt::Value::null(vt::Type::Decimal);
    // The result is not tested: without a matching vehicle the owner prints empty and the arrears
    // count as 0.
    tx.selectInto("select 车主姓名, 欠费总数 from table_车辆登记表 where id = :d", {vehicle},
                  {&owner, &arrears});
    const vt::Decimal owing = arrears.isNull() ? vt::Decimal(0) : arrears.toDecimal();

    const long row = dw->insertRow(0);
    dw->setItem(row, "feiyongleixing", vt::Value("还欠款"));
    dw->setItem(row, "beizhu", remark);
    dw->setItem(row, "jine", vt::Value(received));
    setText(dw, "t_id", textOf(vehicle));
    setText(dw, "t_fapiaohao", std::to_string(id2));
    setText(dw, "t_chehao", vt::Trim(textOf(plate)));
    setText(dw, "t_caozuoyuan", vt::Trim(textOf(operatorName)));
    setText(dw, "t_chezhu", vt::Trim(textOf(owner)));
    // The stored arrears already include this document, so adding the amount back gives the debt
    // before a payment. With 1200 owed and 500 paid the register holds 700: t_yinfu shows 1200,
    // t_shifu 500 and t_qiankuan 700, provided no other movement has come in between.
    setText(dw, "t_yinfu", receipt_amount(owing + received));
    setText(dw, "t_shifu", receipt_amount(received));
    setText(dw, "t_24", f_num2rmb(vt::Value(received)));
    setText(dw, "t_qiankuan", receipt_amount(owing));
    setText(dw, "t_date", when.isNull() ? std::string() : vt::String(when, "yyyy年mm月dd日"));
    if (!settled.isNull() && settled.toInt64() == 1)
        setText(dw, "t_yijieqing", "(已经结清，欠条原件已退还车主)");
}
