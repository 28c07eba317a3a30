// The cash book on both back-ends, driven through its windows: the entry form's new record and its
// correction (exactly the record read, also among identical ones), its questions and wrong input; the edit
// list's presets, modify and delete; the search list's presets; the audit and un-audit of a record.
#include <gtest/gtest.h>

#include <string>

#include "cash_book_lists.h"
#include "clerk_keys.h"
#include "costbook_test_kit.h"
#include "database_window_fixture.h"
#include "host_globals.h"
#include "list_standins.h"
#include "register_costbook.h"
#include "schema/schema.h"
#include "text/text.h"
#include "w_cheliang_caiwu_shouzhi.h"
#include "window_actions.h"

namespace {

using list_standins::g_tool;
using vt::Dec;

class CashBook : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        vt::declareHostGlobals();
        vt::globals().set("gs_yhmc", vt::Value("王会计"));
        db().setServerClock(vt::ToDateTime("2026-04-01 08:30:00"));
        register_costbook();
        list_standins::install();
    }
    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // A stored record: its number, direction, amount and audit flag (null: none).
    void record(const char* number, const char* direction, const char* amount, const char* audited) {
        store(std::string(
                  "insert into table_other_Change_Money (收支编号, 收支标志, 金额, 审核标志) values ('") +
              number + "', '" + direction + "', " + amount + ", " +
              (audited ? "'" + std::string(audited) + "'" : std::string("null")) + ")");
    }
    std::string read(const std::string& sql) { return costbook_test::readOne(db(), sql); }
    static std::string numbers(list_frame* w) {
        std::string out;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            out += (r > 1 ? "," : "") + vt::Trim(w->dw_1->getItem(r, "收支编号").toString());
        return out;
    }
    static void type(vt::DataWindow* dw, const char* column, const std::string& text) {
        vt::test::typeIntoCell(dw, dw->getRow(), column, text);
    }
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return vt::test::clickAnswering(*dialogs_, button, answers);
    }
    w_cheliang_caiwu_shouzhi* form(const std::string& parm) {
        vt::OpenWithParm("w_cheliang_caiwu_shouzhi", parm);
        return vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    }
};

TEST_F(CashBook, ANewRecordIsProposedSavedUnauditedAndTheFormStartsAgain) {
    w_cheliang_caiwu_shouzhi* w = form("");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "收支管理");
    EXPECT_EQ(w->st_3->text(), "收支管理增加登记");
    EXPECT_EQ(w->dw_1->getItem(1, "发生日期").toString().substr(0, 16), "2026-04-01 08:30");
    EXPECT_EQ(w->dw_1->getItem(1, "操作员").toString(), "王会计");
    EXPECT_EQ(w->dw_1->getColumnName(), "收支编号");

    type(w->dw_1, "收支编号", "SZ001");
    type(w->dw_1, "收支标志", "1");
    type(w->dw_1, "金额", "1234.56");
    // Letters in the amount: the seventh column named, the value refused.
    dialogs_->answerMessageBox(1);
    type(w->dw_1, "金额", "abc");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第7列输入正确的格式!");
    EXPECT_EQ(w->dw_1->getItem(1, "金额").toDecimal(), Dec("1234.56"));
    vt::test::typeOverFocused("1234.56");
    vt::test::keepScreenshot(*w, "w_cheliang_caiwu_shouzhi");

    // "[F4]打印" saves as "[F5]保存" does, and a blank form without proposals follows.
    EXPECT_EQ(click(w->cb_1).text, "数据保存成功！");
    EXPECT_EQ(read("select 审核标志 from table_other_Change_Money where 收支编号 = 'SZ001'"), "0");
    EXPECT_EQ(Dec(read("select 金额 from table_other_Change_Money where 收支编号 = 'SZ001'")),
              Dec("1234.56"));
    EXPECT_EQ(read("select 操作员 from table_other_Change_Money where 收支编号 = 'SZ001'"), "王会计");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_TRUE(w->dw_1->getItem(1, "发生日期").isNull());
    EXPECT_TRUE(w->dw_1->getItem(1, "操作员").isNull());
    // Nothing typed since: leaving asks nothing.
    click(w->cb_2, {});
    EXPECT_FALSE(vt::isOpen("w_cheliang_caiwu_shouzhi"));

    // The date and operator a fresh form proposes are nothing the clerk typed: leaving asks nothing and
    // stores nothing.
    w = form("");
    click(w->cb_2, {});
    EXPECT_FALSE(vt::isOpen("w_cheliang_caiwu_shouzhi"));
    EXPECT_EQ(read("select count(*) from table_other_Change_Money"), "1");
}

// F5 on the form as it opens stores the record it starts with: its proposed date and operator alone. A
// date and an operator the clerk types over are stored as typed, and the form starts again blank.
TEST_F(CashBook, F5StoresTheFreshRecordWithItsDateAndOperatorOrWhatWasTypedOverThem) {
    w_cheliang_caiwu_shouzhi* w = form("");
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    dialogs_->answerMessageBox(1);
    vt::test::press(Qt::Key_F5);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money"), "1");
    EXPECT_EQ(read("select 操作员 from table_other_Change_Money"), "王会计");
    EXPECT_EQ(read("select 发生日期 from table_other_Change_Money").substr(0, 16), "2026-04-01 08:30");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money where 收支编号 is null and 金额 is null"),
              "1");
    EXPECT_TRUE(w->dw_1->getItem(1, "发生日期").isNull());
    EXPECT_TRUE(w->dw_1->getItem(1, "操作员").isNull());
    // The blank form that follows holds nothing: leaving asks nothing.
    click(w->cb_2, {});
    EXPECT_FALSE(vt::isOpen("w_cheliang_caiwu_shouzhi"));

    w = form("");
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    type(w->dw_1, "发生日期", "20260315093000");
    type(w->dw_1, "操作员", "李出纳");
    dialogs_->answerMessageBox(1);
    vt::test::press(Qt::Key_F5);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money"), "2");
    EXPECT_EQ(read("select 发生日期 from table_other_Change_Money where 操作员 = '李出纳'").substr(0, 16),
              "2026-03-15 09:30");
}

TEST_F(CashBook, ACorrectionChangesExactlyTheRecordReadAndAFailedSaveKeepsTheInput) {
    record("SZ7", "0", "10", "1");
    record("SZ7", "0", "10", "1");  // the same record twice
    store("update table_other_Change_Money set 审核人 = '赵', 审核时间 = '2026-03-01 00:00:00'");
    w_cheliang_caiwu_shouzhi* w = form("SZ7");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), "收支管理增加修改");
    type(w->dw_1, "操作时间", "2026-03-09");
    type(w->dw_1, "备注", "改过");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money where 备注 = '改过'"), "1");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money where 审核人 = '赵' and 审核标志 = '1'"),
              "2");
    vt::test::closeDiscarding(w);
    vt::test::drain();

    // The record changed elsewhere since it was read: the save fails, the form keeps what was typed, and
    // "Yes" to the leave question keeps the form open.
    w = form("SZ7");
    type(w->dw_1, "交易对象", "甲公司");
    store("update table_other_Change_Money set 金额 = 11");
    w->dw_1->on("dberror", [](vt::Args&) -> vt::Value { return 1; });
    EXPECT_EQ(click(w->cb_3).text, "数据保存失败！");
    EXPECT_EQ(w->dw_1->getItem(1, "交易对象").toString(), "甲公司");
    const auto leave = click(w->cb_2, {1, 1});
    EXPECT_EQ(leave.title, "错误！！！");
    EXPECT_EQ(leave.text, "保存失败");
    EXPECT_TRUE(vt::isOpen("w_cheliang_caiwu_shouzhi"));
    EXPECT_EQ(read("select count(*) from table_other_Change_Money where 交易对象 = '甲公司'"), "0");
}

TEST_F(CashBook, TheEditListNarrowsModifiesAndDeletesByTheRecordsId) {
    record("SZ1", "1", "100", "1");
    record("SZ2", "0", "20.5", "0");
    record("SZ3", "1", "3", nullptr);
    vt::Open("w_cheliang_caiwu_shouzhi_edit");
    auto* w = vt::openInstance<w_cheliang_caiwu_shouzhi_edit>("w_cheliang_caiwu_shouzhi_edit");
    ASSERT_TRUE(w);
    EXPECT_EQ(numbers(w), "SZ1,SZ2,SZ3");
    vt::test::keepScreenshot(*w, "w_cheliang_caiwu_shouzhi_edit");
    click(w->button("cb_4"), {});
    EXPECT_EQ(numbers(w), "SZ2");
    click(w->button("cb_5"), {});
    EXPECT_EQ(numbers(w), "SZ1");
    EXPECT_EQ(Dec(w->dw_1->describe("evaluate('sum(金额 for all)', 1)")), Dec("100"));

    // An audited record opens for correction; closing the form reads the list again, preset kept.
    click(w->button("cb_查询"), {});
    auto* f = vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dw_1->getItem(1, "收支编号").toString().substr(0, 3), "SZ1");
    record("SZ4", "1", "1", "1");
    vt::test::closeDiscarding(f);
    vt::test::drain();
    EXPECT_EQ(numbers(w), "SZ1,SZ4");

    // An open form takes another record only while nothing was typed into it.
    click(w->button("cb_查询"), {});
    f = vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    ASSERT_TRUE(f);
    w->dw_1->setRow(2);
    click(w->button("cb_查询"), {});
    // The untouched form opened afresh on the record.
    f = vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    ASSERT_TRUE(f);
    EXPECT_EQ(vt::Trim(f->dw_1->getItem(1, "收支编号").toString()), "SZ4");
    type(f->dw_1, "备注", "未存");
    w->dw_1->setRow(1);
    click(w->button("cb_查询"), {});
    EXPECT_EQ(vt::Trim(f->dw_1->getItem(1, "收支编号").toString()), "SZ4");
    EXPECT_EQ(f->dw_1->getItem(1, "备注").toString(), "未存");
    vt::test::closeDiscarding(f);
    vt::test::drain();
    // A fresh form whose proposed date the clerk typed over holds typing too.
    f = form("");
    ASSERT_TRUE(f);
    type(f->dw_1, "发生日期", "20260315093000");
    click(w->button("cb_查询"), {});
    f = vt::openInstance<w_cheliang_caiwu_shouzhi>("w_cheliang_caiwu_shouzhi");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->st_3->text(), "收支管理增加登记");
    EXPECT_EQ(f->dw_1->getItem(1, "发生日期").toString().substr(0, 16), "2026-03-15 09:30");
    vt::test::closeDiscarding(f);
    vt::test::drain();

    // Deleting the current record by its id: No keeps it, Yes removes it; the preset stays.
    click(w->button("cb_1"), {2});
    EXPECT_EQ(numbers(w), "SZ1,SZ4");
    w->dw_1->setRow(2);
    click(w->button("cb_1"), {1});
    EXPECT_EQ(numbers(w), "SZ1");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money"), "3");
    // An empty list: modify refuses, delete asks and deletes nothing.
    w->dw_1->setFilter("收支编号 = 'none'");
    w->dw_1->filter();
    EXPECT_EQ(click(w->button("cb_查询")).text, "系统没有数据不能修改");
    EXPECT_EQ(click(w->button("cb_1")).text, "是否真的删除当前行数据？");
    EXPECT_EQ(read("select count(*) from table_other_Change_Money"), "3");

    EXPECT_EQ(click(w->cb_保存).text, "无打印数据");
    EXPECT_EQ(g_tool.opened, 0);
}

TEST_F(CashBook, TheSearchListsPresetsReplaceOneAnother) {
    record("SZ1", "1", "100", "1");
    record("SZ2", "0", "20.5", "0");
    record("SZ3", "1", "3", nullptr);
    vt::Open("w_cheliang_caiwu_shouzhi_search");
    auto* w = vt::openInstance<list_frame>("w_cheliang_caiwu_shouzhi_search");
    ASSERT_TRUE(w);
    vt::test::keepScreenshot(*w, "w_cheliang_caiwu_shouzhi_search");
    // The total under 金额 keeps its cents as shown.
    EXPECT_EQ(vt::String(vt::Value(Dec(w->dw_1->describe("evaluate('compute_1', 1)"))),
                         w->dw_1->describe("compute_1.format")),
              "123.50");
    struct Case {
        const char* button;
        const char* shown;
    };
    for (const Case& c :
         {Case{"cb_查询", "SZ1,SZ3"}, Case{"cb_4", "SZ2"}, Case{"cb_1", "SZ2"}, Case{"cb_3", "SZ1"}}) {
        click(w->button(c.button), {});
        EXPECT_EQ(numbers(w), c.shown) << c.button;
    }
    click(w->cb_保存, {});
    EXPECT_EQ(g_tool.title1, " 收支管理");
    EXPECT_EQ(g_tool.rows, 1);
}

TEST_F(CashBook, AuditStampsTheServerTimeAndUnauditClearsIt) {
    record("SZ1", "1", "100", "0");
    record("SZ2", "0", "20.5", "0");
    vt::Open("w_cheliang_caiwu_shouzhi_checking");
    auto* w = vt::openInstance<w_cheliang_caiwu_shouzhi_checking>("w_cheliang_caiwu_shouzhi_checking");
    ASSERT_TRUE(w);
    vt::test::keepScreenshot(*w, "w_cheliang_caiwu_shouzhi_checking");
    click(w->button("cb_4"), {});  // unaudited
    EXPECT_EQ(click(w->button("cb_2")).text, "该条记录审核成功！");
    EXPECT_EQ(read("select 审核标志 from table_other_Change_Money where 收支编号 = 'SZ1'"), "1");
    EXPECT_EQ(read("select 审核人 from table_other_Change_Money where 收支编号 = 'SZ1'"), "王会计");
    EXPECT_EQ(read("select 审核时间 from table_other_Change_Money where 收支编号 = 'SZ1'").substr(0, 16),
              "2026-04-01 08:30");
    EXPECT_EQ(numbers(w), "SZ2") << "the audited record leaves the unaudited list";
    click(w->button("cb_1"), {});
    EXPECT_EQ(numbers(w), "SZ2") << "a re-read keeps the preset";

    click(w->button("cb_5"), {});
    EXPECT_EQ(click(w->button("cb_3")).text, "该条记录放审核成功！");
    EXPECT_EQ(read("select 审核标志 from table_other_Change_Money where 收支编号 = 'SZ1'"), "0");
    EXPECT_EQ(read("select 审核人 from table_other_Change_Money where 收支编号 = 'SZ1'"), "");
    EXPECT_EQ(read("select 审核时间 from table_other_Change_Money where 收支编号 = 'SZ1'"), "null");
    EXPECT_EQ(click(w->button("cb_2")).text, "系统没有数据");
    EXPECT_EQ(click(w->button("cb_3")).text, "系统没有数据");
}

}  // namespace
