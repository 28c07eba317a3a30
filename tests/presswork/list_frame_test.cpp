// The list window frame driven as a clerk drives it, on both back-ends: the two query modes, presets and a
// filter that stays in force across every later read, the print title lines, the workbook of the rows
// shown, the delete of exactly the current row in one unit of work, the row click and the wrong-type
// message.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "datawindow/definition.h"
#include "list_export.h"
#include "list_frame.h"
#include "list_standins.h"
#include "sql/transaction.h"

namespace {

using list_standins::g_filter;
using list_standins::g_tool;
using list_standins::Tool;

// Fees of vehicles: the key, two shown columns, a row number and a total.
constexpr const char* kGrid = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=72 )
summary(height=72 )
detail(height=72 )
table(column=(type=long name=id dbname="t_frame.id" key=yes )
 column=(type=char(20) name=plate dbname="t_frame.plate" )
 column=(type=decimal(2) name=fee dbname="t_frame.fee" )
 retrieve="SELECT id, plate, fee FROM t_frame WHERE fee >= :minfee ORDER BY id"
 update="t_frame" updatewhere=0 updatekeyinplace=no
 arguments=(("minfee", number)) )
text(band=header name=rowno_t text="序号" x="0" y="0" height="60" width="150" )
text(band=header name=plate_t text="车牌号" x="160" y="0" height="60" width="300" )
text(band=header name=fee_t text="金额" x="470" y="0" height="60" width="200" )
compute(band=detail name=rowno expression="getrow()" x="0" y="0" height="60" width="150" )
column(band=detail id=2 name=plate x="160" y="0" height="60" width="300" tabsequence=10 )
column(band=detail id=3 name=fee x="470" y="0" height="60" width="200" tabsequence=20 )
compute(band=summary name=total expression="sum(fee for all)" x="470" y="0" height="60" width="200" )
)dw";

list_frame_settings member(const char* name, list_query query, int printLine) {
    using Role = list_frame_button::Role;
    return {
        .className = name,
        .title = "费用列表",
        .banner = printLine == 2 ? "费用列表" : nullptr,
        .grid = {73, 352, 3000, 1500},
        .buttonsY = 1900,
        .dataObject = "d_frame",
        .arguments = {vt::Value(0)},
        .query = query,
        .notFound = "没有找到！",
        .printTitle = "费用打印",
        .printTitleLine = printLine,
        .buttons = {{"cb_1", "[F1]已审核", 100, 300, Role::Preset, "fee >= 100"},
                    {"cb_查询", "[F3]查询", 400, 300, Role::Query},
                    {"cb_删除", "[F4]删除", 700, 300, Role::Delete},
                    {"cb_保存", "[F5]打印", 1000, 300, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 1300, 300, Role::Export},
                    {"cb_退出", "[F7]退出", 1600, 300, Role::Exit}},
    };
}

// A member whose delete also removes the vehicle's note and refuses rows of plate 苏C.
class w_guarded : public list_frame {
  public:
    w_guarded() : list_frame(member("w_guarded", list_query::Retrieve, 1)) {}
    bool failWrite = false;

  protected:
    bool wf_delete_allowed(long row) override {
        if (dw_1->getItem(row, "plate").toString().rfind("苏C", 0) == 0) {
            vt::MessageBox("提示", "不能删除");
            return false;
        }
        return true;
    }
    money_result wf_delete_row(long row) override {
        vt::Transaction& t = vt::sqlca();
        if (t.execute("delete from t_note where plate = :p", {dw_1->getItem(row, "plate")}) != 0)
            return money_result::failed(t);
        if (failWrite) return money_result::failed(t);
        return list_frame::wf_delete_row(row);
    }
};

class ListFrame : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::dw::registerDataObject("test", "d_frame", kGrid);
        for (const char* sql : {
                 "create table t_frame (id integer NOT NULL, plate varchar(20), fee decimal(10,2), "
                 "PRIMARY KEY (id))",
                 "create table t_note (plate varchar(20))",
                 // rows 1 and 2 alike in every column shown
                 "insert into t_frame values (1, '苏A001', 100)",
                 "insert into t_frame values (2, '苏A001', 100)",
                 "insert into t_frame values (3, '苏B002', 50.5)",
                 "insert into t_frame values (4, '苏C003', 200)",
                 "insert into t_note values ('苏A001')",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::globals().set("is_报表标题", vt::Value("顺达运输"));
        list_standins::install();
        list_frame::registerMember(member("w_filtering", list_query::FilterOnly, 2));
        list_frame::registerMember(member("w_reading", list_query::Retrieve, 1));
        vt::registerClass<w_guarded>("w_guarded");
    }

    template <class W = list_frame>
    W* open(const char* name) {
        vt::Open(name);
        return vt::openInstance<W>(name);
    }
    // Clicks `button`, answering its message boxes with `answers`; the last box shown, if any.
    vt::ScriptedDialogService::Shown click(vt::CommandButton* button,
                                           std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return dialogs_->shown().size() == before ? vt::ScriptedDialogService::Shown{}
                                                  : vt::test::lastShown(*dialogs_);
    }
    void store(const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    long count(const std::string& table) {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from " + table, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
    static std::string ids(vt::DataWindow* dw) {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r)
            out += (r > 1 ? "," : "") + dw->getItem(r, "id").toString();
        return out;
    }
};

TEST_F(ListFrame, OpensOnTheMembersArgumentsWithItsBannerAndButtons) {
    list_frame* w = open("w_filtering");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "费用列表");
    ASSERT_TRUE(w->st_3);
    EXPECT_EQ(w->st_3->text(), "费用列表");
    EXPECT_EQ(ids(w->dw_1), "1,2,3,4");
    EXPECT_EQ(w->button("cb_删除")->text(), "[F4]删除");
    EXPECT_FALSE(w->button("cb_修改"));
    list_frame* plain = open("w_reading");
    EXPECT_FALSE(plain->st_3);
    EXPECT_FALSE(plain->p_1);

    // Other arguments are kept for every later read.
    w->wf_set_arguments({vt::Value(100)});
    w->wf_retrieve();
    EXPECT_EQ(ids(w->dw_1), "1,2,4");
}

TEST_F(ListFrame, TheQueryFiltersOrReadsAgainAndAFilterOutlivesEveryRead) {
    struct Case {
        const char* member;
        const char* afterQuery;   // rows after a query for fee >= 100, a row having been added meanwhile
        const char* afterCancel;  // rows after a cancelled query
    };
    for (const Case& c : {Case{"w_filtering", "1,2,4", "1,2,4"}, Case{"w_reading", "1,2,4,5", "1,2,4,5,6"}}) {
        SCOPED_TRACE(c.member);
        store("delete from t_frame where id > 4");
        list_frame* w = open(c.member);
        ASSERT_TRUE(w);
        store("insert into t_frame values (5, '苏D005', 300)");
        g_filter = "fee >= 100";
        EXPECT_EQ(click(w->button("cb_查询"), {}).text, "");
        EXPECT_EQ(ids(w->dw_1), c.afterQuery);
        EXPECT_EQ(w->dw_1->getRow(), 1);
        // A cancelled query keeps the filter; the re-reading member shows what was stored meanwhile.
        store("insert into t_frame values (6, '苏D006', 400)");
        g_filter = nullptr;
        click(w->button("cb_查询"), {});
        EXPECT_EQ(ids(w->dw_1), c.afterCancel);
        // A query that finds nothing: the member's message, then every row read.
        g_filter = "fee > 1000";
        const auto box = click(w->button("cb_查询"), {1});
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, "没有找到！");
        EXPECT_EQ(w->dw_1->rowCount(), c.afterCancel == std::string("1,2,4") ? 4 : 6);
        vt::Close(w);
        vt::test::drain();
    }
}

// A query whose read fails shows no rows as found and says so once, as the read failed: not as a query
// that found nothing, and not with every row again.
TEST_F(ListFrame, AQueryWhoseReadFailsShowsNoRowsAndSaysSoOnce) {
    list_frame* w = open("w_reading");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->rowCount(), 4);
    ASSERT_GE(db().execute("alter table t_frame rename to t_frame_gone"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    g_filter = "fee >= 100";
    const size_t before = dialogs_->shown().size();
    click(w->button("cb_查询"), {1});
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    ASSERT_EQ(dialogs_->shown().size(), before + 1);
    EXPECT_NE(vt::test::lastShown(*dialogs_).text, "没有找到！");
    vt::Close(w);
    vt::test::drain();
}

TEST_F(ListFrame, APresetFilterStaysInForceAcrossTheRereadOfADelete) {
    list_frame* w = open("w_reading");
    ASSERT_TRUE(w);
    click(w->button("cb_1"), {});
    EXPECT_EQ(ids(w->dw_1), "1,2,4");
    w->dw_1->setRow(3);
    click(w->button("cb_删除"), {2});  // No: nothing deleted, the list read again under the preset
    EXPECT_EQ(count("t_frame"), 4);
    EXPECT_EQ(ids(w->dw_1), "1,2,4");
}

TEST_F(ListFrame, PrintPutsTheTitleOnTheMembersLineAndRefusesAnEmptyList) {
    struct Case {
        const char* member;
        Tool expected;
    };
    for (const Case& c : {Case{"w_filtering", {1, 4, "顺达运输", "费用打印", "todaypage", 0, 1}},
                          Case{"w_reading", {1, 4, "费用打印", "顺达运输", "todaypage", 1, 0}}}) {
        SCOPED_TRACE(c.member);
        g_tool = {};
        list_frame* w = open(c.member);
        ASSERT_TRUE(w);
        click(w->cb_保存, {});
        EXPECT_EQ(g_tool.opened, 1);
        EXPECT_EQ(g_tool.rows, c.expected.rows);
        EXPECT_EQ(g_tool.title1, c.expected.title1);
        EXPECT_EQ(g_tool.title2, c.expected.title2);
        EXPECT_EQ(g_tool.title3, c.expected.title3);
        EXPECT_EQ(g_tool.underline1, c.expected.underline1);
        EXPECT_EQ(g_tool.underline2, c.expected.underline2);
        // A filter that hides every row is an empty list.
        w->dw_1->setFilter("fee > 1000");
        w->dw_1->filter();
        EXPECT_EQ(click(w->cb_保存).text, "无打印数据");
        EXPECT_EQ(click(w->cb_导入excel).text, "无数据,不能导出");
        EXPECT_EQ(g_tool.opened, 1);
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(ListFrame, AMemberMayUnderlineTheReportTitleAndPrintAnEmptyList) {
    list_frame_settings settings = member("w_report_underlined", list_query::FilterOnly, 2);
    settings.underlinePrintTitle = false;
    settings.underlineReportTitle = true;
    settings.printEmpty = nullptr;
    list_frame::registerMember(settings);
    g_tool = {};
    list_frame* w = open("w_report_underlined");
    ASSERT_TRUE(w);
    w->dw_1->setFilter("fee > 1000");
    w->dw_1->filter();
    EXPECT_EQ(click(w->cb_保存, {}).text, "");
    EXPECT_EQ(g_tool.opened, 1);
    EXPECT_EQ(g_tool.rows, 0);
    EXPECT_EQ(g_tool.title1, "顺达运输");
    EXPECT_EQ(g_tool.underline1, 1);
    EXPECT_EQ(g_tool.underline2, 0);
}

// The cells of the workbook's sheet, one line per row, cells separated by "|" (read with the zip and XML
// modules of Python's own library).
std::string readSheet(const std::string& path) {
    const std::string script =
        "import sys, zipfile, xml.etree.ElementTree as E\n"
        "n = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "s = [''.join(t.text or '' for t in si.iter(n + 't'))\n"
        "     for si in E.fromstring(z.read('xl/sharedStrings.xml')).iter(n + 'si')] \\\n"
        "    if 'xl/sharedStrings.xml' in z.namelist() else []\n"
        "for r in E.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(n + 'row'):\n"
        "    out = []\n"
        "    for c in r.iter(n + 'c'):\n"
        "        v = c.find(n + 'v')\n"
        "        out.append(s[int(v.text)] if c.get('t') == 's' else (v.text if v is not None else ''))\n"
        "    print('|'.join(out))\n";
    std::string out;
    // Each run has a folder of its own: both back-ends' runs of this test may read a sheet at once.
    const QTemporaryDir scripts;
    const std::string py = scripts.filePath("sheet.py").toStdString();
    if (FILE* f = std::fopen(py.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    if (FILE* p = popen(("/usr/bin/python3 '" + py + "' '" + path + "' 2>&1").c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    std::remove(py.c_str());
    return out;
}

TEST_F(ListFrame, ExportWritesTheRowsShownUnderTheirHeadingsAfterTheOverwriteQuestion) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("费用.xlsx").toStdString();
    list_frame* w = open("w_reading");
    ASSERT_TRUE(w);
    w->dw_1->setFilter("id <> 2");
    w->dw_1->filter();
    w->dw_1->setSort("fee D");
    w->dw_1->sort();

    // A cancelled file dialog: no message, no file.
    dialogs_->answerFileSave("");
    const size_t before = dialogs_->shown().size();
    click(w->cb_导入excel, {});
    EXPECT_EQ(dialogs_->shown().size(), before + 1);  // the file dialog alone
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));

    dialogs_->answerFileSave(path);
    EXPECT_EQ(click(w->cb_导入excel).text, list_export_saved_text(path));
    // Headings, then the rows shown in their order; neither the row numbers nor the total, nor the key
    // the grid only retrieves.
    EXPECT_EQ(readSheet(path), "车牌号|金额\n苏C003|200\n苏A001|100\n苏B002|50.5\n");

    // The same name again: No keeps the old file, Yes replaces it.
    w->dw_1->setFilter("id = 3");
    w->dw_1->filter();
    dialogs_->answerFileSave(path);
    const auto asked = click(w->cb_导入excel, {2});  // No
    EXPECT_EQ(asked.title, "保存");
    EXPECT_EQ(asked.text, "文件" + path + "已经存在，是否要覆盖?");
    EXPECT_EQ(readSheet(path), "车牌号|金额\n苏C003|200\n苏A001|100\n苏B002|50.5\n");
    dialogs_->answerFileSave(path);
    EXPECT_EQ(click(w->cb_导入excel, {1, 2}).text, list_export_saved_text(path));  // Yes
    EXPECT_EQ(readSheet(path), "车牌号|金额\n苏B002|50.5\n");
}

TEST_F(ListFrame, DeleteRemovesExactlyTheRowShownInOneUnitOfWork) {
    store("insert into t_note values ('苏B002')");
    w_guarded* w = open<w_guarded>("w_guarded");
    ASSERT_TRUE(w);
    // Rows 1 and 2 look alike: the second goes, with its vehicle's note, in one unit of work.
    w->dw_1->setRow(2);
    const auto asked = click(w->button("cb_删除"), {1});
    EXPECT_EQ(asked.title, "注意");
    EXPECT_EQ(asked.text, "是否真的删除当前行数据？");
    EXPECT_EQ(ids(w->dw_1), "1,3,4");
    EXPECT_EQ(count("t_frame"), 3);
    EXPECT_EQ(count("t_note"), 1);

    // A write that fails half-way takes back what it had done, and the frame says so once.
    w->failWrite = true;
    w->dw_1->setRow(2);
    EXPECT_EQ(click(w->button("cb_删除"), {1, 1}).text.rfind("数据库错误!", 0), 0u);
    EXPECT_EQ(count("t_note"), 1);
    EXPECT_EQ(count("t_frame"), 3);
    EXPECT_EQ(ids(w->dw_1), "1,3,4");

    // The member's refusal comes before the question, and the list is not read again.
    store("insert into t_frame values (9, '苏E009', 1)");
    w->dw_1->setRow(3);
    const size_t before = dialogs_->shown().size();
    EXPECT_EQ(click(w->button("cb_删除")).text, "不能删除");
    EXPECT_EQ(dialogs_->shown().size(), before + 1);
    EXPECT_EQ(ids(w->dw_1), "1,3,4");

    w->dw_1->setFilter("fee > 1000");
    w->dw_1->filter();
    EXPECT_EQ(click(w->button("cb_删除")).text, "没有数据不能删除");
}

TEST_F(ListFrame, ARowClickMakesTheRowCurrentAndAWrongTypeIsRefusedWithTheColumnNumber) {
    list_frame* w = open("w_filtering");
    ASSERT_TRUE(w);
    vt::test::clickRow(w->dw_1, 3);
    EXPECT_EQ(w->dw_1->getRow(), 3);
    vt::test::clickRow(w->dw_1, 0);  // the heading
    EXPECT_EQ(w->dw_1->getRow(), 3);

    const size_t before = dialogs_->shown().size();
    dialogs_->answerMessageBox(1);
    EXPECT_NE(vt::test::typeIntoCell(w->dw_1, w->dw_1->getRow(), "fee", "abc"), 1);
    ASSERT_EQ(dialogs_->shown().size(), before + 1);  // no message of the engine's own
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第3列输入正确的格式!");
    EXPECT_EQ(w->dw_1->getItem(3, "fee").toString(), "50.50");
    // Closing asks nothing, edits or not.
    vt::Close(w);
    vt::test::drain();
    EXPECT_FALSE(vt::openInstance("w_filtering"));
}

}  // namespace
