// The accident register's test database and windows: a vehicle register with live, empty and cancelled
// vehicles, mishapbook and the insurer and insured-kind pick lists registered, stand-ins for the windows
// the forms hand over to, and the clerk's typing.
#pragma once

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "program_window_fixture.h"
#include "register_enrolbook.h"
#include "register_mishapbook.h"
#include "schema/schema.h"
#include "str_printtool.h"

namespace mishap_test {

inline int g_previews = 0;  // the preview of a form's sheet
inline long g_previewRows = -1;
inline int g_sheets = 0;  // the preview of a list's sheets
inline long g_sheetRows = -1;
inline int g_tools = 0;  // the print tool
inline long g_toolRows = -1;
inline std::string g_toolTitle;
inline const char* g_filter = nullptr;  // what the filter dialog sets; null: cancelled

// Stand-ins for the windows the accident form hands over to.
class w_dw_print_preview_popup : public vt::Window {
  public:
    w_dw_print_preview_popup() {
        setClassName("w_dw_print_preview_popup");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            ++g_previews;
            if (auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>()) g_previewRows = dw->rowCount();
            vt::Close(this);
        });
    }
};

class w_dw_print_preview_popup_danju : public vt::Window {
  public:
    w_dw_print_preview_popup_danju() {
        setClassName("w_dw_print_preview_popup_danju");
        on("open", [this](vt::Args&) {
            ++g_sheets;
            if (auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>()) {
                vt::dw::DataStore* nested = dw->model().nestedReport("dw_1", 0);
                g_sheetRows = nested ? nested->rowCount() : -1;
            }
            vt::Close(this);
        });
    }
};

class w_printtool : public vt::Window {
  public:
    w_printtool() {
        setClassName("w_printtool");
        on("open", [this](vt::Args&) {
            if (const auto* parm = openMessage().powerObjectParm.as<str_printtool>()) {
                ++g_tools;
                g_toolRows = parm->str_dw ? parm->str_dw->rowCount() : -1;
                g_toolTitle = parm->str_title_2;
            }
            vt::Close(this);
        });
    }
};

class w_dw_filter : public vt::Window {
  public:
    w_dw_filter() {
        setClassName("w_dw_filter");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>();
            if (dw && g_filter) {
                dw->setFilter(g_filter);
                dw->filter();
            }
            vt::Close(this);
        });
    }
};

class MishapTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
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
        vt::registerClass<w_dw_print_preview_popup>("w_dw_print_preview_popup");
        vt::registerClass<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju");
        vt::registerClass<w_printtool>("w_printtool");
        vt::registerClass<w_dw_filter>("w_dw_filter");
        g_previews = g_sheets = g_tools = 0;
        g_previewRows = g_sheetRows = g_toolRows = -1;
        g_toolTitle.clear();
        g_filter = nullptr;
    }

    template <class W>
    W* open(const char* className, const std::string& key) {
        vt::OpenWithParm(className, key);
        return vt::openInstance<W>(className);
    }
    static int type(vt::DataWindow* dw, long row, const char* column, const std::string& text) {
        dw->setRow(row);
        dw->setColumn(column);
        dw->setEditText(text);
        return dw->acceptText();
    }
    vt::ScriptedDialogService::Shown click(vt::CommandButton* button,
                                           std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        button->click();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        if (dialogs_->shown().size() == before) return {};
        return dialogs_->shown().back();
    }
    void store(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    long count(const std::string& table, const std::string& where) {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from " + table + " where " + where, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names.
    static void screenshot(vt::Window& w, const std::string& name) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
    static void closeAll() {
        for (const char* name : {"w_find_cp_accecs", "w_find_cp_accecs_lipei", "w_shigu_dengji",
                                 "w_shigu_dengjilipei", "w_shigu_dengji_view", "w_shigu_dengji_search",
                                 "w_shigu_dengji_lipei_view", "w_shigu_dengji_lipei_search"})
            if (vt::Window* w = vt::openInstance(name)) vt::Close(w);
        vt::test::drain();
    }
    void TearDown() override {
        closeAll();
        ProgramWindowTest::TearDown();
    }
};

}  // namespace mishap_test
