// The working data-window control: construction, service switches, insert and delete, the required-value
// check and the save with its commit or rollback, pending changes and the item-error texts.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "u_dw.h"
#include "window/window.h"

namespace {

// 车牌号 stands only in the text of chepai_t, so the messages expected below must take their column
// label from there. Column d has visible="0", which the colour test relies on, and chepai is both
// key and required.
const char* const kPlates = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
summary(height=0 )
footer(height=0 )
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=chepai dbname="gw_plate.chepai" )
 column=(type=char(20) update=yes updatewhereclause=yes name=owner dbname="gw_plate.owner" )
 column=(type=date update=yes updatewhereclause=yes name=d dbname="gw_plate.d" )
 retrieve="select chepai, owner, d from gw_plate order by chepai" update="gw_plate" updatewhere=0 updatekeyinplace=no )
text(band=header name=chepai_t text="车牌号" x="10" y="4" height="60" width="300" )
column(band=detail id=1 name=chepai x="10" y="4" height="60" width="300" tabsequence=10 edit.required=yes )
column(band=detail id=2 name=owner x="320" y="4" height="60" width="300" tabsequence=20 )
column(band=detail id=3 name=d x="630" y="4" height="60" width="200" tabsequence=0 visible="0" )
)dw";

// One required column of each edit style.
const char* const kStyles = R"dw(release 6;
datawindow(units=0 processing=0 )
header(height=0 )
detail(height=400 )
summary(height=0 )
footer(height=0 )
table(column=(type=char(10) name=plate dbname="plate" )
 column=(type=char(1) name=kind dbname="kind" values="货车~tH/客车~tK/" )
 column=(type=char(10) name=owner dbname="owner" )
 column=(type=char(1) name=paid dbname="paid" values="已缴~tY/未缴~tN/" )
 column=(type=date name=due dbname="due" )
 )
text(band=detail name=plate_t text="车牌号" x="10" y="4" height="60" width="200" )
text(band=detail name=kind_t text="车辆类别" x="10" y="80" height="60" width="200" )
text(band=detail name=owner_t text="车主" x="10" y="160" height="60" width="200" )
text(band=detail name=paid_t text="已缴" x="10" y="240" height="60" width="200" )
text(band=detail name=due_t text="到期日期" x="10" y="320" height="60" width="200" )
column(band=detail id=1 name=plate x="220" y="4" height="60" width="300" tabsequence=10 edit.required=yes )
column(band=detail id=2 name=kind x="220" y="80" height="60" width="300" tabsequence=20 ddlb.required=yes ddlb.limit=0 )
column(band=detail id=3 name=owner x="220" y="160" height="60" width="300" tabsequence=30 dddw.name=d_gw_plate dddw.datacolumn=chepai dddw.displaycolumn=owner dddw.required=yes )
column(band=detail id=4 name=paid x="220" y="240" height="60" width="300" tabsequence=40 checkbox.on="Y" checkbox.off="N" checkbox.text="已缴" checkbox.required=yes )
column(band=detail id=5 name=due x="220" y="320" height="60" width="300" tabsequence=50 editmask.mask="yyyy-mm-dd" editmask.required=yes )
)dw";

class WorkingDw : public gw_test::GroundworkDb {
  protected:
    // The base SetUp provides the connection and so runs first. The control gets its data object
    // before "constructor" is triggered by hand, because that event is expected to find three
    // columns.
    void SetUp() override {
        GroundworkDb::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here. Leaving now keeps dw empty and dialogs_ null, and TearDown copes with
        // both.
        if (IsSkipped() || HasFatalFailure()) return;
        dialogs_ = &vt::test::scriptDialogs();
        vt::dw::registerDataObject("groundwork_test", "d_gw_plate", kPlates);
        ASSERT_EQ(db().execute("create table gw_plate (chepai varchar(10) not null, owner varchar(20) null, "
                               "d date null, primary key (chepai))"),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(db().execute("insert into gw_plate (chepai, owner) values ('A1', 'x'), ('A2', 'y')"), 0);
        // Committed so that a rollback during a test returns to these two rows; the counts of 2
        // below depend on it.
        ASSERT_EQ(db().commit(), 0);
        dw = std::make_unique<u_dw>();
        dw->setDataObject("d_gw_plate");
        dw->triggerEvent("constructor");
    }
    // Also runs after an early return from SetUp, hence the null check. A scripted answer that no
    // dialog consumed fails the test here, so queueing an answer also asserts that a dialog
    // appears. The control goes first, while the dialog service and the connection are still in
    // place.
    void TearDown() override {
        dw.reset();
        if (dialogs_) {
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        }
        vt::setDialogService(nullptr);
        GroundworkDb::TearDown();
    }
    // The start value -1 tells a query that delivered nothing from an empty table, which would
    // give 0.
    long count() {
        long n = -1;
        db().selectInto("select count(*) from gw_plate", {}, {&n});
        return n;
    }
    std::unique_ptr<u_dw> dw;
    vt::ScriptedDialogService* dialogs_ = nullptr;
};

TEST_F(WorkingDw, ConstructionConnectsListsColoursAndLocks) {
    EXPECT_EQ(dw->ii_cols, 3);
    EXPECT_EQ(dw->describe("datawindow.readonly"), "yes");
    // The text before the tab is the fixed value, the rest an expression worked out for each row.
    // Row 2 gives Mod(2,2) = 0 and so RGB(206,227,237); row 1 gives 15793151. The comparison is
    // exact, blanks included.
    EXPECT_EQ(dw->describe("owner.background.color"),
              "536870912\tif(Mod (getRow(),2) =0,RGB(206,227,237),15793151) ");
    EXPECT_EQ(dw->describe("owner.color"), "0\t if( isRowModified(), rgb(192,0,0),rgb(0,0,0)) ");
    EXPECT_NE(dw->describe("d.background.color").substr(0, 9), "536870912")
        << "a hidden column keeps its colours";
    EXPECT_EQ(dw->triggerEvent("ue_retrieve").toInt64(), 2);
    dw->triggerEvent("ue_modify");
    EXPECT_EQ(dw->describe("datawindow.readonly"), "no");
}

TEST_F(WorkingDw, ServiceSwitches) {
    // The nullopt stands for a null argument and is refused with -1, while false is a valid
    // setting and answers 0.
    EXPECT_EQ(dw->uf_setlinkage(std::nullopt), -1);
    EXPECT_EQ(dw->uf_setlinkage(false), 0);
    EXPECT_EQ(dw->uf_setdddwlinkage(false), 0);
    // A non-null start value, so that the check for nullptr proves the call writes its output even
    // when it returns -1. The test compares the pointer and never follows it.
    vt::Window* w = reinterpret_cast<vt::Window*>(1);
    EXPECT_EQ(dw->uf_getparentwindow(w), -1);
    EXPECT_EQ(w, nullptr);
}

TEST_F(WorkingDw, InsertAppendsForNegativeZeroAndNull) {
    // Nothing has been retrieved, so the count goes 1, 2, 3, and each new row must be both the
    // last and the current one.
    for (const vt::Value& row : {vt::Value(-5), vt::Value(0), vt::Value()}) {
        EXPECT_EQ(dw->triggerEvent("ue_insert", {row}).toInt64(), 1);
        EXPECT_EQ(dw->getRow(), dw->rowCount());
    }
    EXPECT_EQ(dw->rowCount(), 3);
}

TEST_F(WorkingDw, DeleteAsksTheVetoHook) {
    dw->triggerEvent("ue_retrieve");
    // Override puts this script in place of the control's own. Its 0 makes ue_delete answer -1 and
    // keep both rows, and ue_closequery still gives 1 because nothing has changed.
    dw->on(
        "ue_deletebefore", [](vt::Args&) -> vt::Value { return 0; }, vt::ScriptMode::Override);
    EXPECT_EQ(dw->triggerEvent("ue_delete", {1}).toInt64(), -1);
    EXPECT_EQ(dw->rowCount(), 2);
    EXPECT_EQ(dw->triggerEvent("ue_closequery").toInt64(), 1);
}

TEST_F(WorkingDw, MissingRequiredValueIsReportedOnItsRowAndColumn) {
    dw->triggerEvent("ue_retrieve");
    // Row 3 gets an owner but no chepai, so it is the row that breaks the required rule.
    dw->triggerEvent("ue_insert", {0});
    dw->setItem(3, "owner", vt::Value("z"));
    // Moves away from the faulty row, so that ending on row 3 and chepai is the work of the check.
    dw->setRow(1);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw->triggerEvent("ue_save").toInt64(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "错误");
    EXPECT_EQ(dialogs_->shown()[0].text, "第3条记录的车牌号不允许为空！");
    EXPECT_EQ(dw->getRow(), 3);
    EXPECT_EQ(dw->getColumnName(), "chepai");
    EXPECT_EQ(count(), 2);
    dialogs_->answerMessageBox(1);
    // TearDown demands that the queued answer is used, so a null first argument does not keep the
    // message from appearing.
    EXPECT_EQ(dw->triggerEvent("ue_update", {vt::Value(), true}).toInt64(), -1);
    dw->setItem(3, "chepai", vt::Value("B1"));
    // Row 3 is complete now, so this refusal comes from the null second argument and not from the
    // required check.
    EXPECT_EQ(dw->triggerEvent("ue_update", {true, vt::Value()}).toInt64(), -1) << "a null argument";
    EXPECT_EQ(count(), 2);
}

// The check reads the required switch of whatever edit style the column has: a required drop-down list,
// drop-down data window, check box or edit mask left empty is told as an edit is.
TEST_F(WorkingDw, ARequiredValueIsCheckedWhateverTheEditStyle) {
    vt::dw::registerDataObject("groundwork_test", "d_gw_styles", kStyles);
    // One valid value for each column; a failing case leaves out exactly one of them, in row 2.
    const std::pair<const char*, vt::Value> filled[] = {{"plate", vt::Value("A1")},
                                                        {"kind", vt::Value("H")},
                                                        {"owner", vt::Value("A2")},
                                                        {"paid", vt::Value("N")},
                                                        {"due", vt::Value(*vt::Date::make(2027, 1, 31))}};
    struct Case {
        const char* column;  // left empty
        const char* label;
    };
    for (const Case& c : {Case{"plate", "车牌号"}, Case{"kind", "车辆类别"}, Case{"owner", "车主"},
                          Case{"paid", "已缴"}, Case{"due", "到期日期"}, Case{"", ""}}) {
        SCOPED_TRACE(c.column);
        u_dw styles;
        styles.setDataObject("d_gw_styles");
        styles.triggerEvent("constructor");
        styles.insertRow(0);
        styles.insertRow(0);
        // Row 1 is filled completely, so a report must name row 2. For "kind", row 2 receives
        // plate, owner, paid and due, and the message has to say 车辆类别. The last case matches no
        // column name, which leaves both rows complete.
        for (long row : {1, 2}) {
            for (const auto& [column, value] : filled)
                if (row == 1 || column != std::string(c.column)) styles.setItem(row, column, value);
        }
        styles.setRow(1);
        styles.setColumn("plate");
        // The dialog service outlives the control of each round and keeps its list, so the
        // messages are counted from here.
        const size_t before = dialogs_->shown().size();
        // The counter-check: with nothing missing the event answers 1 and stays silent.
        if (!*c.column) {
            EXPECT_EQ(styles.triggerEvent("ue_update_before").toInt64(), 1);
            EXPECT_EQ(dialogs_->shown().size(), before);
            continue;
        }
        dialogs_->answerMessageBox(1);
        EXPECT_EQ(styles.triggerEvent("ue_update_before").toInt64(), -1);
        ASSERT_EQ(dialogs_->shown().size(), before + 1);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, std::string("第2条记录的") + c.label + "不允许为空！");
        EXPECT_EQ(styles.getRow(), 2);
        EXPECT_EQ(styles.getColumnName(), c.column);
    }
}

TEST_F(WorkingDw, SaveCommitsAndClearsTheChanges) {
    dw->triggerEvent("ue_retrieve");
    dw->setItem(1, "owner", vt::Value("new"));
    // Here -1 reports pending changes and 1 reports none.
    EXPECT_EQ(dw->triggerEvent("ue_closequery").toInt64(), -1);
    EXPECT_EQ(dw->triggerEvent("ue_save").toInt64(), 0);
    EXPECT_EQ(dw->triggerEvent("ue_closequery").toInt64(), 1);
    // Discards whatever the save left uncommitted, so reading "new" afterwards proves the commit.
    ASSERT_EQ(db().rollback(), 0);
    std::string owner;
    db().selectInto("select owner from gw_plate where chepai = 'A1'", {}, {&owner});
    EXPECT_EQ(owner, "new") << "committed";
}

TEST_F(WorkingDw, FailedSaveRollsBackAndKeepsTheChanges) {
    dw->triggerEvent("ue_retrieve");
    // One save carries two changes: A2 is deleted and a second A1 inserted, which the primary key
    // rejects. Had the delete stayed, the count would be 1.
    dw->deleteRow(2);
    const long row = dw->insertRow(0);
    dw->setItem(row, "chepai", vt::Value("A1"));  // a duplicate key
    dialogs_->answerMessageBox(1);
    // Returning 1 from dberror suppresses the DataWindow's own error message, so the single dialog
    // counted below belongs to the save.
    dw->on(
        "dberror", [](vt::Args&) -> vt::Value { return 1; }, vt::ScriptMode::Override);
    EXPECT_EQ(dw->triggerEvent("ue_save").toInt64(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "数据库保存错误！");
    EXPECT_EQ(count(), 2) << "the delete was rolled back";
    EXPECT_EQ(dw->triggerEvent("ue_closequery").toInt64(), -1) << "the flags survive for the retry";

    // The retry meets the same duplicate key, because the pending rows are unchanged. No answer is
    // queued, as no dialog may open.
    dw->uf_setmessagebox(false);
    EXPECT_EQ(dw->triggerEvent("ue_update", {true, true}).toInt64(), -1);
    EXPECT_EQ(dialogs_->shown().size(), 1u) << "no message";
}

TEST_F(WorkingDw, InsideAnOuterTransactionTheOuterActionCommits) {
    dw->triggerEvent("ue_retrieve");
    dw->setItem(1, "owner", vt::Value("inner"));
    // The control has to respect a transaction that is already open: its update succeeds with 1,
    // yet the level stays at 1 and whoever opened it decides.
    ASSERT_EQ(db().execute("begin transaction"), 0) << db().SQLErrText;
    EXPECT_EQ(dw->triggerEvent("ue_update", {false, true}).toInt64(), 1);
    EXPECT_EQ(db().openTransactions(), 1) << "no commit inside the outer transaction";
    ASSERT_EQ(db().execute("rollback transaction"), 0) << db().SQLErrText;
    std::string owner;
    db().selectInto("select owner from gw_plate where chepai = 'A1'", {}, {&owner});
    EXPECT_EQ(owner, "x") << "the outer rollback undid the write";
}

TEST_F(WorkingDw, ItemErrorTexts) {
    dw->triggerEvent("ue_retrieve");
    // The data passed in decides between the two texts. In both cases the event returns 1, which
    // in a DataWindow rejects the value without the standard message.
    for (auto [data, text] :
         {std::pair{"", "数据项：车牌号 不能为空！"}, std::pair{"abc", "数据项：车牌号 输入错误!"}}) {
        dialogs_->answerMessageBox(1);
        EXPECT_EQ(dw->triggerEvent("itemerror", {1, dw->dwObject("chepai"), data}).toInt64(), 1);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, text);
    }
    // chepai_t is a text object and not a column, so the event answers 0 and no dialog answer is
    // queued.
    EXPECT_EQ(dw->triggerEvent("itemerror", {1, dw->dwObject("chepai_t"), "x"}).toInt64(), 0);
}

TEST_F(WorkingDw, CurrentRowIsTheOnlyHighlightedRow) {
    dw->triggerEvent("ue_retrieve");
    // Row 0 addresses all rows, so both are highlighted before setRow has to reduce them to one.
    dw->selectRow(0, true);
    dw->setRow(2);
    // The search starts after the given row: from 0 it finds row 2, from 2 it finds nothing and
    // gives 0.
    EXPECT_EQ(dw->getSelectedRow(0), 2);
    EXPECT_EQ(dw->getSelectedRow(2), 0);
    EXPECT_TRUE(vt::classes().contains("u_dw"));
}

}  // namespace

namespace {

// The opener installed by the test holds references to local variables of the test body, which are
// gone when TearDown runs. It is therefore removed before the control is destroyed.
class HtmlPage : public WorkingDw {
  protected:
    void TearDown() override {
        vt::setUrlOpener(nullptr);
        WorkingDw::TearDown();
    }
};

TEST_F(HtmlPage, WrittenAsOnePageAndOpenedInTheBrowser) {
    dw->triggerEvent("ue_retrieve");
    dw->setItem(1, "owner", vt::Value("<b>&"));
    std::vector<std::string> opened;
    // Records the address, then returns false like an opener that could not start a browser; that
    // leads to the message checked below.
    vt::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    const std::string path = testing::TempDir() + "gw_page.htm";
    dialogs_->answerFileSave("");  // cancelled: nothing
    dw->triggerEvent("ue_saveashtml");
    EXPECT_TRUE(opened.empty());
    dialogs_->answerFileSave(path);
    dialogs_->answerMessageBox(1);
    dw->triggerEvent("ue_saveashtml");
    ASSERT_EQ(vt::test::lastShown(*dialogs_).text, "Error running browser.") << "the opener refused";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("gw_page.htm"), std::string::npos);
    // Binary mode keeps the line ends as written, so the page is compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With position 0, rfind can match only at the very start, which makes this a starts-with
    // test.
    EXPECT_EQ(page.rfind("<html><meta charset=\"utf-8\"><H1>", 0), 0u);
    EXPECT_NE(page.find("Generated From DataWindow:  d_gw_plate</H1><P><table"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;&amp;"), std::string::npos) << "cell text escaped";
    EXPECT_EQ(page.substr(page.size() - 7), "</html>");

    // The file cannot be created in a folder that does not exist. The count of opened addresses
    // stays at 1, so a page that was not written is not shown.
    dialogs_->answerFileSave(testing::TempDir() + "no/such/folder/x.htm");
    dialogs_->answerMessageBox(1);
    dw->triggerEvent("ue_saveashtml");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "FileOpen Error");
    EXPECT_EQ(opened.size(), 1u);

    u_dw none;
    none.triggerEvent("ue_saveashtml");  // no data object: nothing
}

}  // namespace
