// The fixture of the fixed-dues charging tests: a fresh database with the schema, the dueroll classes
// registered, the host globals set, a vehicle in the register and plain plan and payment rows.
#pragma once

#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "database_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "preview_stand_in.h"
#include "register_chargebook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "window_fixture.h"

// What the print preview was shown of a service-fee receipt.
struct DuesReceiptSeen {
    int shown = 0;
    std::vector<std::string> lines;  // beizhu of each line
    std::string title, id, number, plate, owner, date, figures, words, clerk;
};
inline DuesReceiptSeen g_dues_receipt;

// Reads what a receipt layout shows.
inline DuesReceiptSeen receiptOf(vt::DataWindow* dw) {
    DuesReceiptSeen seen;
    for (long r = 1; r <= dw->rowCount(); ++r) seen.lines.push_back(dw->getItem(r, "beizhu").toString());
    seen.title = dw->describe("t_title.text");
    seen.id = dw->describe("t_id.text");
    seen.number = dw->describe("t_fapiaohao.text");
    seen.plate = dw->describe("t_chehao.text");
    seen.owner = dw->describe("t_chezhu.text");
    seen.date = dw->describe("t_date.text");
    seen.figures = dw->describe("t_yingfu.text");
    seen.words = dw->describe("t_22.text");
    seen.clerk = dw->describe("t_caozuoyuan.text");
    return seen;
}

class DuesTest : public vt::test::DatabaseWindowTest {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::declareHostGlobals();
        vt::globals().set("is_报表标题", vt::Value("运输公司"));
        vt::globals().set("gs_yhmc", vt::Value("李出纳"));
        register_chargebook();
        register_feedesk();
        register_dueroll();
        // The print preview keeps what the receipt showed and closes.
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            const int shown = g_dues_receipt.shown + 1;
            g_dues_receipt = receiptOf(&dw);
            g_dues_receipt.shown = shown;
        });
        g_dues_receipt = {};
        exec(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0007', '粤A1', "
            "'张三', '正常')");
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤A1'", {}, {&vehicle_});
    }

    void exec(const std::string& sql, const vt::Params& p = {}) {
        ASSERT_EQ(db().execute(sql, p), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // A plan row of the plate for `year`; answers its id.
    int64_t plan(const char* plate, int year, const char* feeType, int voided, const char* due = "300") {
        std::string cols, vals;
        for (int m = 1; m <= 12; ++m) {
            cols += ", YUEFEN" + std::to_string(m);
            vals += std::string(", ") + due;
        }
        exec(
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
            "bz_zuofei" +
                cols + ") values (:d, :p, :t, :y, :z" + vals + ")",
            {vt::Value(vehicle_), vt::Value(plate), vt::Value(feeType), vt::Value(year), vt::Value(voided)});
        int64_t id = 0;
        db().selectInto("select max(id) from CHELIANG_feiyongleixing_guding", {}, {&id});
        return id;
    }
    // A payment; answers its id.
    int64_t payment(const char* voucher, const char* plate, int year, const vt::Value& month,
                    const char* amount, const vt::Value& voided = vt::Value(0), const char* printed = "0") {
        exec(
            "insert into T_cheliang_guanlifei_jilubiao (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue, "
            "jiankuanjine, shoukuantime, shoukuanren, beizhu, autoid, bz_ZUOFEI, bz_print) values ('张三', "
            ":p, "
            ":y, :m, :a, :t, '王会计', :b, :v, :z, :pr)",
            {vt::Value(plate), vt::Value(year), month, vt::Value(*vt::Decimal::parse(amount)),
             vt::Value(vt::ToDateTime(vt::ToDate("2026-03-05"), vt::ToTime("10:20:30"))),
             vt::Value("收取" + std::to_string(year) + "年" + month.toString() + "月服务费"),
             vt::Value(voucher), voided, vt::Value(printed)});
        int64_t id = 0;
        db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&id});
        return id;
    }
    std::string received(int64_t planId, int month) {
        vt::Value v;
        db().selectInto("select yuefen" + std::to_string(month) +
                            "yishou from CHELIANG_feiyongleixing_guding where id = :i",
                        {vt::Value(planId)}, {&v});
        return v.isNull() ? "null" : vt::String(v, "0.00");
    }
    vt::Value column(int64_t paymentId, const char* name) {
        vt::Value v;
        db().selectInto(std::string("select ") + name + " from T_cheliang_guanlifei_jilubiao where id = :i",
                        {vt::Value(paymentId)}, {&v});
        return v;
    }
    // Opens window `cls` as the menu does and runs `act` on it while the menu waits.
    template <class W>
    void withWindow(const char* cls, std::function<void(W&)> act) {
        vt::test::whenOpen<W>(cls, [act](W& w) {
            act(w);
            vt::test::closeDiscarding(&w);
        });
        vt::Open(cls);
    }
    // Saves what `w` shows under its class name when VANTOREL_SCREENSHOT names a folder.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
    const vt::ScriptedDialogService::ShownList& shown() const { return dialogs_->shown(); }
    // Runs `act`, answering OK to the one message it shows; answers that message.
    std::string says(const std::function<void()>& act) {
        dialogs_->answerMessageBox(1);
        act();
        return lastMessage();
    }
    std::string lastMessage() const {
        return shown().empty() ? std::string() : vt::test::lastShown(*dialogs_).text;
    }

    int64_t vehicle_ = 0;
};
