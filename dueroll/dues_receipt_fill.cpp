/*
 * Gathers one voucher's figures from the payment, plan and vehicle tables and puts them into the
 * text objects of a receipt layout. The reads form a chain: the voucher gives the plate, the plate
 * the register id, and the id the owner. The layout's own retrieve then fetches the detail lines
 * for the same voucher.
 */
#include "dues_receipt_fill.h"

#include "datawindow/definition.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "receipt_fill.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "value/value.h"
#include "value_text.h"
#include "window/window.h"

namespace {

void setText(vt::DataWindow* dw, const char* object, const std::string& text) {
    // Quoted because the text becomes part of a modify expression, where a bare quote in a name
    // would end it early.
    dw->modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

}  // namespace

long dues_voucher_count(const dues_book& book, const std::string& autoid) {
    int64_t n = 0;
    vt::sqlca().selectInto(
        "select count(*) from " + std::string(book.paymentTable) + " where autoid = :v and bz_ZUOFEI = 0",
        {vt::Value(autoid)}, {&n});
    return static_cast<long>(n);
}

long dues_receipt_fill(vt::DataWindow* dw, const dues_book& book, const std::string& autoid,
                       const std::string& clerk, dues_receipt_date date) {
    vt::Transaction& tx = vt::sqlca();
    const std::string payments = book.paymentTable;
    const vt::Value voucher(autoid);

    int64_t count = 0;
    vt::Value total = vt::Value::null(vt::Type::Decimal);
    // Typed before the read: an aggregate of a date-time column comes back as text on SQLite.
    vt::Value plate, charged = vt::Value::null(vt::Type::DateTime);
    // With no payment in force the sum is null, not zero. The max picks one value for the voucher:
    // payments stamped 09:00 and 09:05 show 09:05.
    tx.selectInto("select count(*), sum(jiankuanjine), max(chepaiNO), max(shoukuantime) from " + payments +
                      " where autoid = :v and bz_ZUOFEI = 0",
                  {voucher}, {&count, &total, &plate, &charged});
    // All plan rows of one vehicle carry its register id.
    vt::Value vehicle, owner;
    // Without payments there is no plate to look up, and vehicle and owner stay null.
    if (count > 0) {
        tx.selectInto("select max(danganhao) from " + std::string(book.planTable) + " where chehao = :p",
                      {plate}, {&vehicle});
        if (!vehicle.isNull())
            tx.selectInto("select 车主姓名 from table_车辆登记表 where id = :d", {vehicle}, {&owner});
    }
    const vt::Decimal sum = total.isNull() ? vt::Decimal() : total.toDecimal();

    setText(dw, "t_title", textOf(vt::globals().get("is_报表标题")) + "服务费收款凭据");
    setText(dw, "t_id", textOf(vehicle));
    setText(dw, "t_fapiaohao", autoid);
    setText(dw, "t_chehao", vt::Trim(textOf(plate)));
    setText(dw, "t_caozuoyuan", clerk);
    // A name of blanks only prints as empty; any other keeps its own spacing.
    setText(dw, "t_chezhu", vt::Trim(textOf(owner)).empty() ? std::string() : textOf(owner));
    // With no payment in force both amount fields stay blank instead of showing a zero total.
    setText(dw, "t_yingfu", count > 0 ? receipt_amount(sum) : std::string());
    setText(dw, "t_22", count > 0 ? f_num2rmb(vt::Value(sum)) : std::string());
    std::string when;
    if (!charged.isNull())
        when = date == dues_receipt_date::Day ? vt::String(charged, "yyyy年mm月dd日") : vt::String(charged);
    setText(dw, "t_date", when);

    dw->setTransObject(tx);
    dw->retrieve({voucher});
    return static_cast<long>(count);
}
