// The customer list on both back-ends: it opens blank, inserts and saves, keeps the edits when a save
// fails or a delete is declined, deletes after "Yes", and writes the list as a spreadsheet.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "list_export.h"
#include "register_rootpane.h"
#include "schema/schema.h"
#include "w_consumer_dengji_list.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class w_shigu_dengji : public vt::Window {
  public:
    w_shigu_dengji() { setClassName("w_shigu_dengji"); }
};

class CustomerList : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into consumer_dengji (客户编号, 客户名称, 联系电话, 地址) "
                               "values ('C001', '张三', '13800000000', '城东')"),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        register_rootpane();
        w = vt::Open("w_consumer_dengji_list").as<w_consumer_dengji_list>();
        ASSERT_NE(w, nullptr);
    }
    long stored(const std::string& where = "1 = 1") {
        int64_t n = -1;
        db().selectInto("select count(*) from consumer_dengji where " + where, {}, {&n});
        return static_cast<long>(n);
    }
    void typeRow(long row, const char* code, const char* name) {
        vt::test::typeIntoCell(w->dw_1, row, "客户编号", code);
        vt::test::typeIntoCell(w->dw_1, row, "客户名称", name);
    }
    const vt::ScriptedDialogService::Shown& lastShown(
        std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where);
    }
    w_consumer_dengji_list* w = nullptr;
};

TEST_F(CustomerList, OpensWithOneBlankRowAndReadsNothing) {
    EXPECT_EQ(w->title(), "本店所有顾客资料列表");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_TRUE(w->dw_1->getItem(1, "客户编号").isNull());
    EXPECT_FALSE(w->cb_excel->enabled()) << "the spreadsheet button starts disabled";
    EXPECT_EQ(w->control("cb_保存"), w->cb_save);
    EXPECT_EQ(w->control("dw_上级部门"), w->dw_parent);
    typeRow(1, "C002", "李四");
    keepScreenshot(*w, "w_consumer_dengji_list");
}

TEST_F(CustomerList, InsertedRowsAreSavedAndCommitted) {
    typeRow(1, "C002", "李四");
    vt::test::clickButton(w->cb_insert);
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    EXPECT_EQ(w->dw_1->getRow(), 2);
    EXPECT_EQ(w->dw_1->getColumn(), 1);
    typeRow(2, "C003", "王五");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    EXPECT_EQ(lastShown().title, "数据");
    EXPECT_EQ(lastShown().text, "数据保存成功！");
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(stored("客户名称 = '王五'"), 1);
}

// A save the database refuses is reported by the data window's error report, not as success, and the
// rows stay as typed for a second try.
TEST_F(CustomerList, FailedSaveKeepsTheRowsAndShowsNoSuccess) {
    typeRow(1, "C001", "重复");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(lastShown().title, "数据窗口错误");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "客户名称").toString(), "重复");
    EXPECT_EQ(stored(), 1);
    typeRow(1, "C009", "改好");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    EXPECT_EQ(lastShown().text, "数据保存成功！");
    EXPECT_EQ(stored(), 2);
}

// A commit the database refuses (here: a statement of the same unit of work failed before the save) is
// reported as a database error, never as success; nothing is stored and a second save writes the rows.
TEST_F(CustomerList, FailedCommitIsReportedNotSuccess) {
    typeRow(1, "C002", "李四");
    EXPECT_NE(db().execute("update no_such_table set x = 1"), 0);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(lastShown().title, "错误");
    EXPECT_NE(lastShown().text.find("数据库错误!"), std::string::npos) << lastShown().text;
    EXPECT_EQ(stored(), 1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_save);
    EXPECT_EQ(lastShown().text, "数据保存成功！");
    EXPECT_EQ(stored(), 2);
}

// "No" keeps unsaved rows; "Yes" deletes the current row in the database and reads the list again.
TEST_F(CustomerList, DeleteAsksAndNoKeepsTheUnsavedEdits) {
    typeRow(1, "C005", "未保存");
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_delete);
    EXPECT_EQ(lastShown().title, "注意");
    EXPECT_EQ(lastShown().text, "是否真的删除当前行数据？");
    EXPECT_EQ(lastShown().icon, vt::MsgIcon::Question);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "客户名称").toString(), "未保存");

    w->dw_1->retrieve();
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    w->dw_1->setRow(1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_delete);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

TEST_F(CustomerList, ItemErrorNamesTheCurrentColumnAndRefusesTheValue) {
    w->dw_1->setColumn(3);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->dw_1->triggerEvent("itemerror", {1L, vt::Value(), "abc"}).toInt64(), 1);
    EXPECT_EQ(lastShown().title, "数据类型不匹配");
    EXPECT_EQ(lastShown().text, "请在数据窗口第3列输入正确的格式!");
}

TEST_F(CustomerList, AccidentFormOpensWhenItsLibraryHoldsIt) {
    vt::test::clickButton(w->cb_1);  // no such class yet: nothing opens, nothing is reported
    EXPECT_FALSE(vt::isOpen("w_shigu_dengji"));
    vt::registerClass<w_shigu_dengji>("w_shigu_dengji");
    vt::test::clickButton(w->cb_query);
    EXPECT_TRUE(vt::isOpen("w_shigu_dengji"));
}

// The spreadsheet save writes a real .xlsx; an existing file is kept when the user declines, and a
// cancelled dialog writes nothing. The window leaves its button disabled, so no clerk presses it: the
// script under it is run by its clicked event.
TEST_F(CustomerList, SpreadsheetSaveEventAsksBeforeOverwriting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    w->dw_1->retrieve();
    const std::string typed = dir.path().toStdString() + "/顾客.xls";
    const std::string written = typed + "x";

    dialogs_->answerFileSave("");
    w->cb_excel->triggerEvent("clicked");
    EXPECT_FALSE(fs::exists(written));

    dialogs_->answerFileSave(typed);
    dialogs_->answerMessageBox(2);
    w->cb_excel->triggerEvent("clicked");
    EXPECT_EQ(lastShown().title, "成功");
    EXPECT_EQ(lastShown().text, list_export_saved_text(written));
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(dialogs_->shown().front().text, "excel files(*.xlsx),*.xlsx");

    std::ofstream(written, std::ios::trunc) << "kept";
    dialogs_->answerFileSave(typed);
    dialogs_->answerMessageBox(2);
    w->cb_excel->triggerEvent("clicked");
    EXPECT_EQ(lastShown().text, "文件" + written + "已经存在，是否要覆盖?");
    EXPECT_EQ(fs::file_size(written), 4u) << "declined: the file is untouched";
}

}  // namespace
