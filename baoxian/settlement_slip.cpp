/*
 * Fills the printed settlement slip from one baoxianchuxian row. The fill clears the slip before
 * it reads, so an early return leaves it blank, and the item line and the total take their number
 * format from the same helper.
 */
#include "settlement_slip.h"

#include "datawindow/definition.h"
#include "policy_sql.h"
#include "text/text.h"
#include "window/window.h"

namespace {

// The value texts that a clear empties. A text object newly written by the fill must be added
// here, or the previous case's text would survive a failed fill; t_title is reset separately.
constexpr const char* kFilled[] = {"t_fapiaohao",  "t_id",    "t_chehao", "t_chezhu",
                                   "t_caozuoyuan", "t_yinfu", "t_date"};

void setText(vt::DataWindow& slip, const char* object, const std::string& text) {
    // The text goes inside a modify expression, so it is quoted to keep quote marks in a name or
    // plate from ending the expression early.
    slip.modify(std::string(object) + ".text=" + vt::dw::tildeQuote(text));
}

}  // namespace

namespace {

// The display format of an amount on the slip: whole yuan, the cents only where there are some.
const char* amountFormat(const vt::Decimal& amount) {
    // Judged on the amount as written with two decimals: 1200 gives "1200.00" and so the format
    // "0", while 1200.05 keeps "0.00".
    return vt::String(vt::Value(amount), "0.00").ends_with(".00") ? "0" : "0.00";
}

}  // namespace

std::string settlement_slip_amount(const vt::Decimal& amount) {
    return vt::String(vt::Value(amount), amountFormat(amount));
}

void settlement_slip_clear(vt::DataWindow& slip) {
    // reset drops the item row only; the texts belong to the slip's objects, not to its rows, and
    // must be overwritten one by one.
    slip.reset();
    setText(slip, "t_title", "结算单");
    for (const char* object : kFilled) setText(slip, object, "");
}

bool settlement_slip_fill(vt::DataWindow& slip, long caseId) {
    settlement_slip_clear(slip);

    vt::Transaction& tx = vt::sqlca();
    std::string number, plate, archive, owner, operatorName;
    vt::Value amount = vt::Value::null(vt::Type::Decimal), paidOut = vt::Value::null(vt::Type::DateTime);
    tx.selectInto(
        "select baoxiandanhao, chehao, danganhao, chezhu, peifujine, lingxianjinriqi, caozuoyuan "
        "from baoxianchuxian where id = :id and bz_baoan = 1 and bz_tijiao = 1 and bz_peifu = 1 and "
        "bz_lingxianjin = 1 and bz_zuofei = 0",
        {vt::Value(caseId)}, {&number, &plate, &archive, &owner, &amount, &paidOut, &operatorName});
    // Only a failure is reported. A case that is missing, or lacks one of the flags in the query,
    // returns false without a message.
    if (tx.SQLCode.value_or(-1) == -1) policy_dberror(tx);
    if (tx.SQLCode.value_or(-1) != 0) return false;

    const vt::Decimal paid = amount.isNull() ? vt::Decimal() : amount.toDecimal();
    setText(slip, "t_title", vt::globals().get("is_报表标题").toString() + "保险理赔结算单");
    const long row = slip.insertRow(0);
    slip.setItem(row, "feiyongleixing", vt::Value("保险理赔"));
    slip.setItem(row, "beizhu", vt::Value(number));
    slip.setItem(row, "jine", vt::Value(paid));
    // The item line prints the amount as the total line does.
    slip.modify(std::string("jine.format='") + amountFormat(paid) + "'");
    // The object names do not match the columns: t_id shows danganhao, and the case id goes to
    // t_fapiaohao.
    setText(slip, "t_id", vt::Trim(archive));
    setText(slip, "t_fapiaohao", std::to_string(caseId));
    setText(slip, "t_chehao", vt::Trim(plate));
    setText(slip, "t_chezhu", vt::Trim(owner));
    setText(slip, "t_caozuoyuan", vt::Trim(operatorName));
    setText(slip, "t_yinfu", settlement_slip_amount(paid));
    setText(slip, "t_date", paidOut.isNull() ? "" : vt::String(paidOut, "yyyy年mm月dd日"));
    return true;
}
