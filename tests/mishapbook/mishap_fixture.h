// The accident register's test database and windows: a vehicle register with live, empty and cancelled
// vehicles, mishapbook and the insurer and insured-kind pick lists registered, stand-ins for the windows
// the forms hand over to, and the clerk's typing.
#pragma once

#include <gtest/gtest.h>

#include "clerk_window_fixture.h"
#include "dwcontrol/datawindow_control.h"
#include "list_standins.h"
#include "preview_stand_in.h"
#include "register_enrolbook.h"
#include "register_mishapbook.h"

namespace mishap_test {

inline int g_previews = 0;  // the preview of a form's sheet
inline long g_previewRows = -1;
inline int g_sheets = 0;  // the preview of a list's sheets
inline long g_sheetRows = -1;
// The print tool and the filter dialog: the kit's list stand-ins.
using list_standins::g_filter;
using list_standins::g_tool;

class MishapTest : public vt::test::ClerkWindowTest {
  protected:
    void SetUp() override {
        ClerkWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 司机姓名, 准驾车型, 保险公司, "
                 "车架号, 发动机号, 投保险种) values ('DJ001', '湘A00001', '张三', '李师傅', 'B', "
                 "'国瑞保险', "
                 "'F001', 'E001', '交强险,商业险')",
                 // a vehicle with empty fields, and a cancelled one
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('DJ002', '湘B00002', "
                 "'李四')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 状态) "
                 "values ('DJ003', '湘A00003', '王五', '0')",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        register_enrolbook();
        register_mishapbook();
        // The preview of a form's sheet, and that of a list's sheets (the slips nested in dw_1).
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            ++g_previews;
            g_previewRows = dw.rowCount();
        });
        vt::test::standInForPreview(
            [](vt::DataWindow& dw) {
                ++g_sheets;
                vt::dw::DataStore* nested = dw.model().nestedReport("dw_1", 0);
                g_sheetRows = nested ? nested->rowCount() : -1;
            },
            "w_dw_print_preview_popup_danju", vt::WindowType::Main);
        list_standins::install();
        g_previews = g_sheets = 0;
        g_previewRows = g_sheetRows = -1;
    }

    static void closeAll() {
        for (const char* name : {"w_find_cp_accecs", "w_find_cp_accecs_lipei", "w_shigu_dengji",
                                 "w_shigu_dengjilipei", "w_shigu_dengji_view", "w_shigu_dengji_search",
                                 "w_shigu_dengji_lipei_view", "w_shigu_dengji_lipei_search"})
            if (vt::Window* w = vt::openInstance(name)) vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    void TearDown() override {
        closeAll();
        ClerkWindowTest::TearDown();
    }
};

}  // namespace mishap_test
