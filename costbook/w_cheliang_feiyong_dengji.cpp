#include "w_cheliang_feiyong_dengji.h"

#include <optional>
#include <string>

#include "f_serverdatetime.h"
#include "fee_bill_number.h"
#include "sql/transaction.h"
#include "str_system.h"

w_cheliang_feiyong_dengji::w_cheliang_feiyong_dengji() {
    setClassName("w_cheliang_feiyong_dengji");
    resize(3342, height());
    dw_main->setDataObject("dw_car_feiyong_dengji_new_total");
    dw_main->move(9, 176);
    // The fee bill's header form is taller than the template's: the lines start below it.
    dw_main->resize(3237, 800);
    dw_detail->setDataObject("dw_car_feiyong_dengji_new_detail");
    dw_detail->setGeometry({9, 984, 3264, 848});

    // The header shows the bill last saved here, if any; with none a new bill starts.
    dw_main->on(
        "ue_retrieve",
        [this](vt::Args&) -> vt::Value {
            dw_main->setTransObject(vt::sqlca());
            const long rows = dw_main->retrieve({vt::Value(is_billno)});
            if (rows >= 1) {
                dw_main->scrollToRow(rows);
                dw_main->setRow(rows);
                triggerEvent("ue_set_initbutton");
            } else {
                ib_null = true;
                triggerEvent("ue_insert");
            }
            const std::string mode =
                dw_main->describe("Evaluate('c_new', " + std::to_string(dw_main->getRow()) + ")");
            vt::globals().set("ls_isnew", vt::Value(mode));
            if (mode == "新单") wf_number_new_bill();
            if (vt::sqlca().unitOfWorkFailed()) vt::sqlca().rollback();
            dw_detail->insertRow(0);
            return rows;
        },
        vt::ScriptMode::Override);
    // The lines of the bill the header shows.
    dw_detail->on(
        "ue_retrieve",
        [this](vt::Args&) -> vt::Value {
            dw_detail->setTransObject(vt::sqlca());
            const long row = dw_main->getRow();
            const vt::Value number = row >= 1 ? dw_main->getItem(row, "收费编号") : vt::Value();
            return dw_detail->retrieve({vt::Value(number.isNull() ? std::string() : number.toString())});
        },
        vt::ScriptMode::Override);
    // A bill needs a fee line; the template's product and quantity checks do not apply.
    on(
        "ue_save_check",
        [this](vt::Args&) -> vt::Value {
            if (dw_main->model().modifiedCount() + dw_detail->model().modifiedCount() +
                    dw_detail->model().deletedCount() ==
                0)
                return -1;
            for (long i = 1; i <= dw_detail->rowCount(); ++i) {
                const vt::Value fee = dw_detail->getItem(i, "费用名称");
                if (!fee.isNull() && !fee.toString().empty()) return 1;
            }
            vt::MessageBox("信息提示", "单据明细不能为空！");
            return -1;
        },
        vt::ScriptMode::Override);
    // The template raises ue_after_insert for a new bill once its checks passed, just before it writes.
    on(
        "ue_save",
        [this](vt::Args& a) -> vt::Value {
            saving_ = true;
            const vt::Value result = callAncestor(a);
            saving_ = false;
            return result;
        },
        vt::ScriptMode::Override);
    on("ue_after_insert", [this](vt::Args&) {
        if (saving_) wf_take_final_number();
    });
}

// The provisional number, the time and the maker of a new bill.
void w_cheliang_feiyong_dengji::wf_number_new_bill() {
    std::optional<vt::DateTime> billTime;
    f_serverdatetime(billTime);
    if (!billTime) return;
    money_answer<std::string> number = fee_bill_next_number(vt::sqlca(), str_sys.userid, *billTime);
    if (!number.ok()) {
        vt::MessageBox("提示信息", "获得单编号失败！");
        number.payload = fee_bill_series(billTime->date(), str_sys.userid) + "001";
    }
    const long row = dw_main->getRow();
    dw_main->setItem(row, "收费编号", vt::Value(number.payload));
    dw_main->setItem(row, "收费时间", vt::Value(*billTime));
    dw_main->setItem(row, "制单人", vt::Value(str_sys.userid));
}

// The save's number: the next of the operator's series at the server time of the save, under the series'
// lock, on the header and on every fee line, with the header's plate. A failed read fails the save.
void w_cheliang_feiyong_dengji::wf_take_final_number() {
    dw_main->acceptText();
    dw_detail->acceptText();
    const long row = dw_main->getRow();
    vt::DateTime now;
    vt::Transaction& sqlca = vt::sqlca();
    if (row < 1 || sqlca.selectInto("select getdate ( ) from sysobjects", {}, {&now}) != 0) return;
    // The series stays locked until the template's save commits or rolls back.
    const money_answer<std::string> number = fee_bill_final_number(sqlca, str_sys.userid, now);
    if (!number.ok()) return;
    is_billno = number.payload;
    dw_main->setItem(row, "收费编号", vt::Value(number.payload));
    dw_main->setItem(row, "收费时间", vt::Value(now));
    dw_main->setItem(row, "制单人", vt::Value(str_sys.userid));
    const vt::Value plate = dw_main->getItem(row, "车牌号");
    for (long i = 1; i <= dw_detail->rowCount(); ++i) {
        const vt::Value fee = dw_detail->getItem(i, "费用名称");
        if (fee.isNull() || fee.toString().empty()) continue;
        dw_detail->setItem(i, "收费编号", vt::Value(number.payload));
        dw_detail->setItem(i, "车牌号", plate);
    }
}
