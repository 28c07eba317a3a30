// The database and the windows of the mortgage tests: a vehicle register with live and cancelled
// vehicles, the mortgagebook registered, stand-ins for the windows the mortgages hand over to, and the
// clerk's typing.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "clerk_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "list_standins.h"
#include "platform/platform.h"
#include "preview_stand_in.h"
#include "register_mishapbook.h"
#include "register_mortgagebook.h"
#include "schema/schema.h"

namespace mortgage_test {

// What a stand-in preview was handed last.
struct Handed {
    int opened = 0;
    long rows = -1;
    vt::dw::DataStore* rowsOf = nullptr;  // valid only inside the stand-in
    std::string title;
    std::string company;
};
inline Handed g_preview;  // the modal preview of the repayment form
inline Handed g_voucher;  // the voucher preview of the repayment lists
// The print tool and the filter dialog: the kit's list stand-ins.
using list_standins::g_filter;
using list_standins::g_tool;

// The company line of a slip: its own t_2, or that of the slips nested in a composite.
inline std::string companyLine(vt::DataWindow& dw) {
    vt::dw::DataStore& m = dw.model();
    if (m.isComposite()) {
        vt::dw::DataStore* nested = m.nestedReport("dw_1", 0);
        return nested ? nested->describe("t_2.text") : "?";
    }
    return m.describe("t_2.text");
}

inline long slipRows(vt::DataWindow& dw) {
    vt::dw::DataStore& m = dw.model();
    if (!m.isComposite()) return m.rowCount();
    vt::dw::DataStore* nested = m.nestedReport("dw_1", 0);
    return nested ? nested->rowCount() : -1;
}

class MortgageTest : public vt::test::ClerkWindowTest {
  protected:
    void SetUp() override {
        ClerkWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车主地址, 身份证号, 联系电话, "
                 "电话号码2, "
                 "厂牌类型, 发动机号, 车架号) values ('DJ001', '湘A00001', '张三', '长沙路1号', '430100', "
                 "'0731-1', '13800000001', '解放J6', 'E001', 'F001')",
                 // a vehicle with empty fields, and a cancelled one that keeps its plate
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('DJ002', '湘B00002', "
                 "'李四')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 状态, 车辆状态) "
                 "values ('DJ003', '湘A00003', '王五', '0', '已注销')",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        // The program's ini files (the company name of the slips) live in a folder of the test's own.
        folder_ = vt::applicationFolder();
        vt::setApplicationFolder(data_.path().toStdString());
        register_mishapbook();
        register_mortgagebook();
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            g_preview = {g_preview.opened + 1, slipRows(dw), nullptr, "", companyLine(dw)};
        });
        vt::test::standInForPreview(
            [](vt::DataWindow& dw) {
                g_voucher = {g_voucher.opened + 1, slipRows(dw), nullptr, "", companyLine(dw)};
            },
            "w_dw_print_preview_popup_danju", vt::WindowType::Main);
        list_standins::install();
        g_preview = g_voucher = {};
    }
    void TearDown() override {
        ClerkWindowTest::TearDown();
        if (!folder_.empty()) vt::setApplicationFolder(folder_);
    }

    QTemporaryDir data_;
    std::string folder_;
};

}  // namespace mortgage_test
