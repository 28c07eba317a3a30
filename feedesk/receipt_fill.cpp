/*
 * Rebuilds a stored receipt on the print layout from the database alone. The fee lines in force
 * are first summed by kind into groups, and that list steers the rest: each group becomes an item
 * row, and the voucher's own data and amounts are read only when there is at least one. Reminders,
 * where the form wants them, follow the fee rows. The header texts are set last and on every call,
 * so values that were not read replace what an earlier receipt left there.
 */
#include "receipt_fill.h"

#include <utility>
#include <vector>

#include "datawindow/definition.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "text/text.h"
#include "value_text.h"
#include "window/window.h"

namespace {

// A null amount counts as zero, so a column without a value can still be formatted.
vt::Decimal amountOf(const vt::Value& v) {
    return v.isNull() ? vt::Decimal() : v.toDecimal();
}

// `text` followed by blanks up to `width` bytes of the printed text (a Chinese character takes two).
std::string padBytes(const std::string& text, int64_t width) {
    // Measured in GBK because a Chinese character has another length in UTF-8. A name of three
    // Chinese characters is 6 bytes, so at width 50 it gets 44 blanks. Text already at or over the
    // width is returned uncut.
    const int64_t bytes = static_cast<int64_t>(vt::toGbk(text).size());
    return bytes >= width ? text : text + std::string(static_cast<size_t>(width - bytes), ' ');
}

void setText(vt::DataWindow* dw, const char* object, const std::string& text) {
    dw->modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

}  // namespace

std::string receipt_amount(const vt::Decimal& amount) {
    // Rounded before the test for cents, so 99.996 prints as 100 and not as 100.00, while 120.5
    // prints as 120.50.
    const vt::Decimal cents = amount.round(2);
    if (cents.truncate(0) == cents) return std::to_string(cents.toLongLong());
    return vt::String(vt::Value(cents), "0.00");
}

void receipt_fill(vt::DataWindow* dw, long fapiaohao, const std::string& title,
                  const receipt_options& options) {
    vt::Transaction& tx = vt::sqlca();
    const vt::Value receipt(static_cast<int64_t>(fapiaohao));
    dw->reset();
    setText(dw, "t_title", textOf(vt::globals().get("is_报表标题")) + title);
    std::vector<std::pair<vt::Value, vt::Value>> groups;
    {
        // The exists clause ties the lines to their voucher in fapiaomingxi: once that is void no
        // group comes back, even if lines in shoukuan are still in force. The receipt number is
        // passed twice because :f stands twice in the statement.
        auto c = tx.declareCursor(
            "select feiyongleixing, sum(jine) from shoukuan where fapiaohao = :f and bz_zuofei <> 1 and "
            "exists (select 1 from fapiaomingxi where fapiaohao = :f and bz_zuofei <> 1) "
            "group by feiyongleixing order by feiyongleixing",
            {receipt, receipt});
        if (c->open() == 0) {
            // Typed before the first fetch: an untyped value would keep the type of the first group's sum
            // and cut the cents of the next.
            vt::Value kind = vt::Value::null(vt::Type::Long), total = vt::Value::null(vt::Type::Decimal);
            while (c->fetch({&kind, &total}) == 0) groups.emplace_back(kind, total);
            c->close();
        }
    }
    for (const auto& [kind, total] : groups) {
        // Declared inside the loop so that a kind without a name or remark prints blanks instead
        // of the previous kind's text.
        vt::Value name, remark;
        tx.selectInto("select feiyongleixing from cheliang_feiyongleixing where id = :k", {kind}, {&name});
        tx.selectInto(
            "select beizhu from shoukuan where id = (select min(id) from shoukuan where fapiaohao = :f "
            "and feiyongleixing = :k and bz_zuofei <> 1)",
            {receipt, kind}, {&remark});
        const long row = dw->insertRow(0);
        dw->setItem(row, "beizhu",
                    vt::Value(padBytes(vt::Trim(textOf(name)), options.nameWidth) +
                              padBytes(receipt_amount(amountOf(total)), 15) + vt::Trim(textOf(remark))));
    }
    if (options.reminders) {
        std::vector<std::string> reminders;
        auto c = tx.declareCursor(
            "select tixingneirong from wenxintixing where fapiaohao = :f and bz_ZUOFEI = 0 order by id",
            {receipt});
        if (c->open() == 0) {
            vt::Value text = vt::Value::null(vt::Type::String);
            // Blank reminders are dropped here, before numbering, so the printed numbers run from
            // 1 without gaps and the heading appears only when a line follows it.
            while (c->fetch({&text}) == 0)
                if (!textOf(text).empty()) reminders.push_back(textOf(text));
            c->close();
        }
        if (!reminders.empty())
            dw->setItem(dw->insertRow(0), "beizhu", vt::Value(std::string(35, ' ') + "*** 温馨提醒 ***"));
        for (size_t n = 0; n < reminders.size(); ++n)
            dw->setItem(dw->insertRow(0), "beizhu",
                        vt::Value("   " + std::to_string(n + 1) + "." + reminders[n]));
    }
    vt::Value plate, vehicle, collected, operatorName;
    // With no groups these stay null: the plate, operator and date print empty, and no owner is
    // looked up.
    if (!groups.empty())
        tx.selectInto(
            "select chehao, danganhao, shoukuanriqi, caozuoyuan from shoukuan where id = (select min(id) "
            "from shoukuan where fapiaohao = :f and bz_zuofei <> 1)",
            {receipt}, {&plate, &vehicle, &collected, &operatorName});
    setText(dw, "t_id", textOf(vehicle));
    setText(dw, "t_fapiaohao", std::to_string(fapiaohao));
    setText(dw, "t_chehao", vt::Trim(textOf(plate)));
    setText(dw, "t_caozuoyuan", vt::Trim(textOf(operatorName)));
    vt::Value owner;
    if (!vehicle.isNull())
        tx.selectInto(options.ownerFromFleet ? "select chezhu from chedui_cheliang where id = :d"
                                             : "select 车主姓名 from table_车辆登记表 where id = :d",
                      {vehicle}, {&owner});
    setText(dw, "t_chezhu", vt::Trim(textOf(owner)));
    vt::Value due, owing, paid;
    // The same condition keeps the amounts of a void voucher off the print; amountOf then turns
    // the nulls into zero.
    if (!groups.empty())
        tx.selectInto("select yingfu, qiankuan, shifu from fapiaomingxi where fapiaohao = :f", {receipt},
                      {&due, &owing, &paid});
    setText(dw, "t_yingfu", receipt_amount(amountOf(due)));
    setText(dw, "t_qiankuan", receipt_amount(amountOf(owing)));
    setText(dw, "t_shifu", receipt_amount(amountOf(paid)));
    setText(dw, "t_date", collected.isNull() ? std::string() : vt::String(collected, "yyyy年mm月dd日"));
    setText(dw, "t_22", f_num2rmb(vt::Value(amountOf(paid))));
}
