// What the tests of the change forms, finders and lists share: a database with three registered vehicles
// (one in operation, one cancelled, one laid up), the classes of the deliverables the windows use, the
// operator "操作员甲", the server clock pinned, scripted message boxes, and the clerk's typing and clicking.
#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "host_globals.h"
#include "preview_stand_in.h"
#include "program_window_fixture.h"
#include "register_alterdesk.h"
#include "register_chargebook.h"
#include "register_enrolbook.h"
#include "schema/schema.h"

// The server clock of every test.
inline vt::DateTime kNow() {
    return vt::DateTime(*vt::Date::make(2026, 5, 6), *vt::Time::make(9, 30, 0));
}

// Stands in for the print preview: keeps the agreement it was handed.
struct PreviewSeen {
    long rows = -1;
    std::string words;
    std::string number;
};
inline PreviewSeen g_preview;

class AlterdeskTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into T_所在区域 (所在区域) values ('新区')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 身份证号, 电话号码2, 联系电话, "
                 "车架号, "
                 "发动机号, 所在区域, 车主地址, 车辆状态) values ('DJ001', '湘A00001', '张三', 'ID001', "
                 "'13800000001', '0731-1', 'VIN001', 'ENG001', '城区', '老地址', '正常经营')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) "
                 "values ('DJ002', '湘A00002', '李四', '已注销', '0')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                 "values ('DJ003', '湘A00003', '王五', '已报停')",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        pinClocks(kNow());
        vt::globals().set("gs_yhmc", vt::Value("操作员甲"));
        register_chargebook();
        register_enrolbook();
        register_alterdesk();
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            g_preview = {dw.rowCount(), dw.describe("t_8.text"),
                         dw.rowCount() > 0 ? dw.getItem(1, "车主异动编号").toString() : std::string()};
        });
    }

    template <class W>
    W* open(const char* className, const std::string& parm = "") {
        vt::Ref<vt::Window> w = vt::OpenWithParm(className, parm);
        vt::test::drain();
        W* form = w ? w.template as<W>() : nullptr;
        EXPECT_NE(form, nullptr) << className;
        return form;
    }

    // Keys `text` into the cell as the clerk types them, then Tab; a cell that takes no input ignores them.
    static void keys(vt::DataWindow* dw, const char* column, const std::string& text, long row = 1) {
        dw->setFocus();
        dw->setRow(row);
        dw->setColumn(column);
        if (auto* cell = qobject_cast<QLineEdit*>(dw->editorWidget()); cell && cell->isVisible()) {
            cell->setFocus();
            cell->selectAll();
            QTest::keyClicks(cell, QString::fromStdString(text));
            QTest::keyClick(cell, Qt::Key_Tab);
        }
        dw->acceptText();
    }
    static void type(vt::DataWindow* dw, const char* column, const std::string& text, long row = 1) {
        vt::test::typeIntoCell(dw, row, column, text);
    }

    // Clicks `button`, answering its last message box with `answer` (and those queued before); answers
    // that box.
    vt::ScriptedDialogService::Shown clickAnswered(
        vt::CommandButton* button, int answer = 1,
        std::source_location where = std::source_location::current()) {
        dialogs_->answerMessageBox(answer);
        vt::test::clickButton(button);
        vt::test::drain();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return vt::test::lastShown(*dialogs_, where);
    }

    // The number of committed rows of `table` that match `where`.
    long count(const std::string& table, const std::string& where, const vt::Params& params = {}) {
        db().rollback();
        int64_t n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from " + table + " where " + where, params, {&n}), 0)
            << db().SQLErrText;
        db().rollback();
        return static_cast<long>(n);
    }

    std::string registerValue(const char* plate, const char* column) {
        db().rollback();
        vt::Value v;
        db().selectInto(std::string("select ") + column + " from table_车辆登记表 where 车牌号码 = :p",
                        {vt::Value(plate)}, {&v});
        db().rollback();
        return v.isNull() ? "<null>" : v.toString();
    }

    // Keeps a picture of `w` in the folder VANTOREL_SCREENSHOT names, when it names one.
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
};
