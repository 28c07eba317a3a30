/*
 * Works the header form and the line grid by column name and keeps no state of its own: values
 * live in the DataWindows, in the vt globals and in the database behind the shared vt::sqlca().
 * Starting a bill and choosing a fee are the paths that read the database, and both finish in
 * fee_bill_form_end_failed_reads. The wired handlers hold raw pointers to the controls, so the
 * controls must live as long as events can arrive. Printing takes its values from the controls,
 * not from stored rows.
 */
#include "fee_bill_form.h"

#include <optional>

#include "dwcontrol/datawindow_control.h"
#include "f_serverdatetime.h"
#include "fee_bill_number.h"
#include "fee_receipt.h"
#include "gf_dw_printpreview_popup.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "text/text.h"
#include "window/window.h"

namespace {

// The fee's category, and the balance of the vehicle's newest stored line of that fee (0 when none).
void feeChosen(vt::DataWindow* dw_main, vt::DataWindow* dw_detail, long row, const std::string& fee) {
    vt::Transaction& sqlca = vt::sqlca();
    const vt::Value plate = dw_main->getItem(dw_main->getRow(), "车牌号");
    std::string category;
    sqlca.selectInto("select 费用类别 from tab_收费类别 where 收费标准名称 = :n", {vt::Value(fee)},
                     {&category});
    dw_detail->setItem(row, "费用类别", vt::Value(category));
    vt::Value carried = vt::Value::null(vt::Type::Decimal);
    // "Newest" means the highest id, whatever time the bill carries.
    const long rc = sqlca.selectInto(
        "select top 1 欠款余额 from table_Car_feiyong_detail where 费用名称 = :f and 车牌号 = :p order by id "
        "desc",
        {vt::Value(fee), plate}, {&carried});
    // Only a read without a row, or a failed one, becomes 0. A newest line whose own 欠款余额 is null
    // leaves the null in place, and propose then offers null instead of a sum.
    if (rc != 0) carried = vt::Value(vt::Decimal(0));
    dw_detail->setItem(row, "应收欠款", carried);
    fee_bill_form_end_failed_reads();
}

// With 收费标准 200, 应收欠款 50 and 本次实收 180, entering 本次应收 writes 250 and entering 欠款余额 writes 70. The
// balance is worked out from the standard, not from 本次应收, so a 本次应收 altered by hand does not flow
// into it.
void propose(vt::DataWindow* dw_detail, long row, const std::string& column) {
    if (row < 1 || row > dw_detail->rowCount()) return;
    // A grid shown read-only shows the stored amounts.
    if (vt::Lower(dw_detail->describe("DataWindow.ReadOnly")) == "yes") return;
    if (column != "本次应收" && column != "欠款余额") return;
    const vt::Value standard = dw_detail->getItem(row, "收费标准");
    const vt::Value carried = dw_detail->getItem(row, "应收欠款");
    const vt::Value paid = dw_detail->getItem(row, "本次实收");
    vt::Value proposed = vt::Value::null(vt::Type::Decimal);
    if (column == "本次应收") {
        if (!standard.isNull() && !carried.isNull())
            proposed = vt::Value(standard.toDecimal() + carried.toDecimal());
    } else if (!standard.isNull() && !carried.isNull() && !paid.isNull()) {
        proposed = vt::Value(standard.toDecimal() + carried.toDecimal() - paid.toDecimal());
    }
    // With an input missing this writes the null as well, which clears an earlier proposal.
    dw_detail->setItem(row, column, proposed);
}

}  // namespace

// This is a full rollback of the shared transaction, so it belongs after reads and not between the
// writes of a save.
void fee_bill_form_end_failed_reads() {
    if (vt::sqlca().unitOfWorkFailed()) vt::sqlca().rollback();
}

void fee_bill_form_new(vt::DataWindow* dw_main) {
    // Clearing first leaves the inserted row as the only one, which is why the code below can
    // address row 1.
    dw_main->reset();
    dw_main->insertRow(0);
    std::optional<vt::DateTime> billTime;
    f_serverdatetime(billTime);
    const std::string mode = dw_main->describe("Evaluate('c_new', 1)");
    vt::globals().set("ls_isnew", vt::Value(mode));
    // Without a server time the number, time and maker all stay unset, since the series depends on
    // the server's day.
    if (mode == "新单" && billTime) {
        // Provisional: the save takes the final number of the series.
        money_answer<std::string> number = fee_bill_next_number(vt::sqlca(), str_sys.userid, *billTime);
        if (!number.ok()) {
            vt::MessageBox("提示信息", "获得单编号失败！");
            // 001 may already be stored, which does no harm here: fee_bill_save overwrites the
            // number on the header before writing it.
            number.payload = fee_bill_series(billTime->date(), str_sys.userid) + "001";
        }
        dw_main->setItem(1, "收费编号", vt::Value(number.payload));
        dw_main->setItem(1, "收费时间", vt::Value(*billTime));
        dw_main->setItem(1, "制单人", vt::Value(str_sys.userid));
    }
    fee_bill_form_end_failed_reads();
}

void fee_bill_form_wire_lines(vt::DataWindow* dw_main, vt::DataWindow* dw_detail) {
    dw_detail->on("itemchanged", [dw_main, dw_detail](vt::Args& a) -> vt::Value {
        const vt::Object* dwo = a.object(1);
        if (dwo && dwo->name() == "费用名称") feeChosen(dw_main, dw_detail, a.toLong(0), a.text(2));
        return 0;
    });
    // The proposal is made on entering the amount column, not when one of its inputs changes.
    dw_detail->on("itemfocuschanged", [dw_detail](vt::Args& a) {
        const vt::Object* dwo = a.object(1);
        if (dwo) propose(dw_detail, a.toLong(0), dwo->name());
    });
    dw_detail->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_detail->on("ue_enter", [dw_detail](vt::Args&) -> vt::Value {
        dw_detail->sendTab();
        return 1;
    });
}

std::string fee_bill_form_print(vt::DataWindow* dw_main, vt::DataWindow* dw_detail,
                                vt::DataWindow* dw_print) {
    if (dw_detail->rowCount() < 1) {
        vt::MessageBox("提示", "无打印数据");
        return {};
    }
    // Text still being edited reaches the buffers only through acceptText, so both calls come
    // before the values are read for the receipt.
    dw_main->acceptText();
    dw_detail->acceptText();
    const long head = dw_main->getRow();
    vt::globals().set("is_档案号", vt::Value(dw_main->getItem(head, "档案号").toString()));
    vt::globals().set("is_车主姓名", vt::Value(dw_main->getItem(head, "车主姓名").toString()));
    vt::globals().set("is_车辆类别", vt::Value(dw_main->getItem(head, "车辆类别").toString()));
    fee_receipt_fill(*dw_print, dw_main->model(), head, dw_detail->model());
    gf_dw_printpreview_popup(dw_print);
    // The preview's outcome is not looked at: the number comes back whether or not the operator
    // printed from it.
    return dw_main->getItem(head, "收费编号").toString();
}
