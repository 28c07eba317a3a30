// The bill-entry template on a small bill of its own: button states per mode and rights, the modes, the
// save in one unit of work and its checks, closing, line removal with page padding, size headings and
// moving between bills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "datawindow/definition.h"
#include "fixture.h"
#include "w_operation_bill.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

// The header of the bill. The table order is bill_no, remark, kind, and the select list has to
// follow it, while the tab order is bill_no, kind, remark; the Enter test relies on that
// difference. The tag "1" on kind exempts it from the colour reset.
const char* const kMain = R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=200 )
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=bill_no dbname="gw_bill.bill_no" )
 column=(type=char(20) update=yes updatewhereclause=yes name=remark dbname="gw_bill.remark" )
 column=(type=char(20) update=yes updatewhereclause=yes name=kind dbname="gw_bill.kind" )
 retrieve="select bill_no, remark, kind from gw_bill order by bill_no" update="gw_bill" updatewhere=0 updatekeyinplace=no )
column(band=detail id=1 name=bill_no x="10" y="10" height="60" width="300" tabsequence=10 )
column(band=detail id=3 name=kind x="320" y="10" height="60" width="300" tabsequence=20 tag="1" )
column(band=detail id=2 name=remark x="630" y="10" height="60" width="300" tabsequence=30 )
)dw";

// The lines: a style code and fifteen size quantities, each headed by two text objects.
std::string detailSyntax(bool withStyle) {
    std::string s =
        "release 6;\ndatawindow(units=0 processing=1 )\nheader(height=120 )\ndetail(height=64 )\n"
        "table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=bill_no "
        "dbname=\"gw_bill_line.bill_no\" )\n"
        " column=(type=long key=yes update=yes updatewhereclause=yes name=line_no "
        "dbname=\"gw_bill_line.line_no\" )\n";
    // style_code is optional in three places, the table, the select list and the layout, and all
    // three must follow withStyle together, or the retrieved values would land in the wrong
    // columns.
    if (withStyle)
        s += " column=(type=char(10) update=yes updatewhereclause=yes name=style_code "
             "dbname=\"gw_bill_line.style_code\" )\n";
    for (int k = 1; k <= 15; ++k)
        s += " column=(type=decimal(2) update=yes updatewhereclause=yes name=size_sl" + std::to_string(k) +
             " dbname=\"gw_bill_line.size_sl" + std::to_string(k) + "\" )\n";
    s += std::string(" retrieve=\"select bill_no, line_no") + (withStyle ? ", style_code" : "");
    for (int k = 1; k <= 15; ++k) s += ", size_sl" + std::to_string(k);
    // The argument declared as no fills :no in the select; the window's ue_retrieve passes the
    // current bill number for it.
    s += " from gw_bill_line where bill_no = :no order by line_no\" update=\"gw_bill_line\" updatewhere=0 "
         "updatekeyinplace=no arguments=((\"no\", string)) )\n";
    // A column object's id is the position of its column in the table, so ids are counted and not
    // fixed: size_sl1 has id 4 with style_code and id 3 without it.
    int id = 1;
    // Without a tabsequence the field takes no input, which leaves line_no, with 5, as the first
    // column the cursor can enter.
    s += "column(band=detail id=" + std::to_string(id++) +
         " name=bill_no x=\"0\" y=\"0\" height=\"60\" width=\"100\" )\n";
    s += "column(band=detail id=" + std::to_string(id++) +
         " name=line_no x=\"100\" y=\"0\" height=\"60\" width=\"100\" tabsequence=5 )\n";
    if (withStyle)
        s += "column(band=detail id=" + std::to_string(id++) +
             " name=style_code x=\"200\" y=\"0\" height=\"60\" width=\"200\" tabsequence=10 )\n";
    for (int k = 1; k <= 15; ++k) {
        // Size k stands at x = 400 + 100 * k, so size 1 is at 500 and size 15 at 1900. Its two
        // heading texts lie one above the other at y 0 and 60, within the 120 high header.
        const std::string n = std::to_string(k), x = std::to_string(400 + 100 * k);
        s += "text(band=header name=size_sl" + n + "_t text=\"s" + n + "\" x=\"" + x +
             "\" y=\"0\" height=\"56\" width=\"100\" )\n";
        s += "text(band=header name=size_sl" + n + "_t1 text=\"t" + n + "\" x=\"" + x +
             "\" y=\"60\" height=\"56\" width=\"100\" )\n";
        s += "column(band=detail id=" + std::to_string(id++) + " name=size_sl" + n + " x=\"" + x +
             "\" y=\"0\" height=\"60\" width=\"100\" tabsequence=" + std::to_string(20 + k) + " )\n";
    }
    return s;
}

// Read by the constructor of w_gw_bill, so a test has to change it before open(). SetUp puts it
// back to true.
bool detailWithStyle = true;
// Counts the runs of ue_after_insert over all windows of a test; SetUp sets it back to 0.
int afterInsertCalls = 0;

// A bill window as a descendant builds one: its own data objects and header retrieval.
class w_gw_bill : public w_operation_bill {
  public:
    w_gw_bill() {
        setClassName("w_gw_bill");
        dw_main->setDataObject("d_gw_bill_main");
        dw_detail->setDataObject(detailWithStyle ? "d_gw_bill_line" : "d_gw_bill_line_plain");
        // The print window shares the header's data object, so a retrieval there gives one row per
        // bill, which the print test counts.
        dw_print->setDataObject("d_gw_bill_main");
        dw_main->on(
            "ue_retrieve",
            [this](vt::Args&) -> vt::Value {
                const long rows = dw_main->retrieve();
                // An empty list leads straight into adding. ib_null is set before ue_insert runs,
                // so that the window already knows there is no bill to go back to. A negative
                // result of the retrieval would take the same branch.
                if (rows <= 0) {
                    ib_null = true;
                    triggerEvent("ue_insert");
                } else {
                    // The last bill becomes the current one: with B1 and B2 the window opens on
                    // row 2.
                    dw_main->scrollToRow(rows);
                    dw_main->setRow(rows);
                    triggerEvent("ue_set_initbutton");
                }
                return rows;
            },
            vt::ScriptMode::Override);
        dw_detail->on(
            "ue_retrieve",
            [this](vt::Args&) -> vt::Value {
                // Without a current header row there is no number to read, so an empty text fills
                // the argument instead of asking getItem for a row that does not exist.
                const long row = dw_main->getRow();
                return dw_detail->retrieve(
                    {row > 0 ? dw_main->getItem(row, "bill_no") : vt::Value(std::string())});
            },
            vt::ScriptMode::Override);
        // Argument 0 is the row of the new header. The event runs at the insert and again at each
        // save attempt of a new bill, so the script must bear repetition; here it just sets B9
        // again.
        on("ue_after_insert", [this](vt::Args& a) {
            ++afterInsertCalls;
            dw_main->setItem(long(a.toLong(0)), "bill_no", vt::Value(std::string("B9")));
        });
    }
};

class Bill : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        // A skip or a fatal failure in the base set-up only leaves that method, so this one has to
        // ask before it uses the database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The pointer is not owned. From here on message boxes take their answers from this
        // service, until TearDown removes it.
        dialogs_ = &vt::test::scriptDialogs();
        // The constructor of w_gw_bill looks these up by name, so they must be registered before a
        // window opens.
        vt::dw::registerDataObject("groundwork_test", "d_gw_bill_main", kMain);
        vt::dw::registerDataObject("groundwork_test", "d_gw_bill_line", detailSyntax(true));
        vt::dw::registerDataObject("groundwork_test", "d_gw_bill_line_plain", detailSyntax(false));
        vt::registerClass<w_gw_bill>("w_gw_bill");
        std::string sizes;
        for (int k = 1; k <= 15; ++k) sizes += ", size_sl" + std::to_string(k) + " decimal(12,2) null";
        ASSERT_EQ(db().execute("create table gw_bill (bill_no varchar(10) not null, remark varchar(20) null, "
                               "kind varchar(20) null, primary key (bill_no))"),
                  0)
            << db().SQLErrText;
        // The key over bill_no and line_no is what makes a repeated line number fail in the save
        // test.
        ASSERT_EQ(
            db().execute("create table gw_bill_line (bill_no varchar(10) not null, line_no int not null, "
                         "style_code varchar(10) null" +
                         sizes + ", primary key (bill_no, line_no))"),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        detailWithStyle = true;
        afterInsertCalls = 0;
    }
    // The order matters: windows are closed and their queued events run while the dialog service
    // and the database are still there, since a closing window may need either.
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        vt::setDialogService(nullptr);
        GroundworkDb::TearDown();
    }
    // Call this before open(), which retrieves the list once. kind is not given and stays null.
    void addBills(std::initializer_list<const char*> numbers) {
        for (const char* n : numbers)
            ASSERT_EQ(
                db().execute("insert into gw_bill (bill_no, remark) values (:n, 'r')", {std::string(n)}), 0);
        ASSERT_EQ(db().commit(), 0);
    }
    // The events queued by the opening are run before the window is returned, so a test starts
    // from the settled state.
    w_gw_bill* open() {
        auto* w = vt::Open("w_gw_bill").as<w_gw_bill>();
        EXPECT_NE(w, nullptr);
        drain();
        return w;
    }
    // n keeps -1 if the select fails, so an error cannot pass for an empty table. The commit ends
    // the read, so that it does not stay open beside the window's own work.
    long count(const char* table) {
        long n = -1;
        db().selectInto(std::string("select count(*) from ") + table, {}, {&n});
        db().commit();
        return n;
    }
    // The size catalogue's first `n` sizes: the lines show a quantity field for each.
    void catalogueSizes(int n) {
        for (int k = 1; k <= n; ++k)
            ASSERT_EQ(db().execute("insert into pub_size (size_code, size_name) values (:c, :n)",
                                   {k, "s" + std::to_string(k)}),
                      0);
        ASSERT_EQ(db().commit(), 0);
    }
    // A line of the new bill typed with a number, a code and quantities for its first sizes. The bill's
    // number on the line is the descendant's to set: no field shows it.
    static void line(w_gw_bill* w, long row, long no, const char* code, std::vector<std::string> sizes) {
        w->dw_detail->setItem(row, "bill_no", vt::Value(std::string("B9")));
        vt::test::typeIntoCell(w->dw_detail, row, "line_no", std::to_string(no));
        if (code) vt::test::typeIntoCell(w->dw_detail, row, "style_code", code);
        // sizes[0] goes to size_sl1 and so on; fields beyond the list keep what they held. A size
        // the catalogue lacks has no visible field to type into, hence catalogueSizes before
        // open().
        for (size_t k = 0; k < sizes.size(); ++k)
            vt::test::typeIntoCell(w->dw_detail, row, ("size_sl" + std::to_string(k + 1)).c_str(), sizes[k]);
    }
    // A protected button is a disabled one. The names come out in the order of the list below, not
    // in the order of protecting, and substr(7) drops "button_": "button_delrow" becomes "delrow".
    std::vector<std::string> disabled(w_gw_bill* w) {
        std::vector<std::string> out;
        for (const char* b :
             {"button_prior", "button_next", "button_open", "button_new", "button_modi", "button_delbill",
              "button_delrow", "button_save", "button_cancel", "button_print", "button_exit"})
            if (w->dw_button->get_protect(b)) out.push_back(std::string(b).substr(7));
        return out;
    }

    vt::ScriptedDialogService* dialogs_ = nullptr;
};

using Names = std::vector<std::string>;

// A descendant declares the bill's records by name: each new one holds empty texts, zeros, false and no
// window.
TEST_F(Bill, TheBillRecordsAreMadeByName) {
    const std::any data = vt::structures().create("str_data");
    // The pointer form of any_cast gives null for a wrong type, which ends the test here; the
    // value form used below would throw instead.
    ASSERT_NE(std::any_cast<str_data>(&data), nullptr);
    EXPECT_EQ(std::any_cast<str_data>(data).flag, "");
    EXPECT_EQ(std::any_cast<str_data>(data).window_parm, nullptr);
    // Asked for in capitals: the lookup by name ignores case.
    const std::any rights = vt::structures().create("STR_BUTTON_ENABLED");
    ASSERT_NE(std::any_cast<str_button_enabled>(&rights), nullptr);
    EXPECT_FALSE(std::any_cast<str_button_enabled>(rights).save_0);
    const std::any base = vt::structures().create("str_basedata");
    ASSERT_NE(std::any_cast<str_basedata>(&base), nullptr);
    EXPECT_EQ(std::any_cast<str_basedata>(base).dw_fresh, nullptr);
}

TEST_F(Bill, ButtonStatesFollowTheModeAndTheRights) {
    addBills({"B1"});
    w_gw_bill* w = open();
    EXPECT_EQ(disabled(w), (Names{"prior", "next", "delrow", "save", "cancel"})) << "one bill: no moving";
    // A true flag takes a right away. delete_0 governs two buttons: delbill while browsing and
    // delrow while adding.
    w->istr_button.delete_0 = true;
    w->istr_button.print_0 = true;
    w->istr_button.new_0 = true;
    w->istr_button.modi_0 = true;
    // The flags take effect when a button event runs, so one has to be triggered after each
    // change.
    w->triggerEvent("ue_set_initbutton");
    EXPECT_EQ(disabled(w),
              (Names{"prior", "next", "new", "modi", "delbill", "delrow", "save", "cancel", "print"}));
    w->triggerEvent("ue_set_insertbutton");
    EXPECT_EQ(disabled(w), (Names{"prior", "next", "open", "new", "modi", "delbill", "delrow", "print"}));
    // All flags are false again, so delrow comes back. save_0 alone then disables both save and
    // cancel.
    w->istr_button = {};
    w->istr_button.save_0 = true;
    w->triggerEvent("ue_set_insertbutton");
    EXPECT_EQ(disabled(w),
              (Names{"prior", "next", "open", "new", "modi", "delbill", "save", "cancel", "print"}));

    // A press reaches the window's event only through an enabled button.
    vt::test::clickBarButton(w->dw_button, "button_cancel");
    EXPECT_TRUE(vt::isOpen("w_gw_bill"));
    vt::test::clickBarButton(w->dw_button, "button_exit");
    drain();
    EXPECT_FALSE(vt::isOpen("w_gw_bill"));
}

// The table has no bills, so the window's retrieval has already started an insert during the
// opening. That accounts for the one header row and the one ue_after_insert before any button is
// pressed.
TEST_F(Bill, AnEmptyListStartsAddingAndCancelCannotLeaveIt) {
    w_gw_bill* w = open();
    EXPECT_TRUE(w->ib_null);
    EXPECT_TRUE(w->ib_new);
    EXPECT_EQ(w->dw_main->rowCount(), 1);
    EXPECT_EQ(w->dw_main->describe("datawindow.readonly"), "no");
    EXPECT_EQ(afterInsertCalls, 1);
    vt::test::clickBarButton(w->dw_button, "button_cancel");
    EXPECT_TRUE(w->ib_new) << "nothing happens while adding on an empty list";
    EXPECT_EQ(w->dw_main->rowCount(), 1);

    // Closing asks; No keeps the window and its bill.
    dialogs_->answerMessageBox(2);
    EXPECT_EQ(vt::Close(w), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "数据没有保存，您真的要退出吗？");
    EXPECT_EQ(dialogs_->shown()[0].buttons, vt::MsgButtons::YesNo);
    // An answer is the position of the button: in this Yes/No box 1 is Yes and 2 is No. Close
    // gives 1 when the window closed and -1 when it was kept.
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(vt::Close(w), 1);
}

TEST_F(Bill, InsertEmptiesTheLinesAndAddsTheBlankOnesCancelReturnsToBrowsing) {
    addBills({"B1", "B2"});
    w_gw_bill* w = open();
    EXPECT_EQ(w->dw_main->getRow(), 2);
    // The opening state goes by the number of bills and not by the position: row 2 is the last
    // one, and next is enabled all the same.
    EXPECT_EQ(disabled(w), (Names{"delrow", "save", "cancel"})) << "two bills: both moves enabled";
    // The number of blank lines that an insert adds. It has to be set before the button is
    // pressed.
    w->ii_maxrow = 3;
    vt::test::clickBarButton(w->dw_button, "button_new");
    EXPECT_EQ(w->dw_main->rowCount(), 3);
    EXPECT_EQ(w->dw_detail->rowCount(), 3);
    EXPECT_TRUE(w->ib_new);
    EXPECT_EQ(w->dw_detail->describe("datawindow.readonly"), "no");
    vt::test::clickBarButton(w->dw_button, "button_cancel");
    EXPECT_FALSE(w->ib_new);
    EXPECT_FALSE(w->ib_modi);
    EXPECT_EQ(w->dw_main->rowCount(), 2) << "the unsaved header is dropped by the retrieval";
    EXPECT_EQ(w->dw_main->describe("datawindow.readonly"), "yes");
    EXPECT_EQ(w->dw_detail->describe("datawindow.readonly"), "yes");
    vt::Close(w);
}

TEST_F(Bill, SaveChecksRefuseBeforeAnythingIsWritten) {
    // An ASSERT inside a helper only leaves the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(catalogueSizes(2));
    w_gw_bill* w = open();
    vt::test::clickBarButton(w->dw_button, "button_new");  // a second new header, so the bill is modified
    // Header changed but no coded line.
    dialogs_->answerMessageBox(1);
    // The event's result tells the outcome, 1 for saved and -1 for refused, and the box gives the
    // reason.
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "单据明细不能为空！");

    // A coded line without quantities is reported by its row; a later faulty one after a blank line is not.
    for (int i = 0; i < 3; ++i) w->dw_detail->insertRow(0);
    // The quantities of a line are judged by their sum: 2 and -2 add up to 0, which counts as
    // nothing entered, though both fields are filled.
    line(w, 1, 1, "S1", {"2", "-2"});
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), -1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "单据明细数据第1行数量没有录入!");
    // Only size 1 is typed anew and size 2 keeps its -2. The sum is now -1.5, which is not 0, so
    // the line passes.
    line(w, 1, 1, "S1", {"0.5"});
    line(w, 3, 3, "S3", {});
    EXPECT_TRUE(w->triggerEvent("ue_check_size").toBool()) << "the scan stops at the blank line 2";
    EXPECT_EQ(count("gw_bill"), 0);
    // The window is still adding, so closing asks; the Yes has to be queued beforehand.
    dialogs_->answerMessageBox(1);
    vt::Close(w);
}

// An unchanged bill gives the same -1 as a failed check. Only the absence of a box tells the two
// apart.
TEST_F(Bill, NothingToSaveIsRefusedSilently) {
    addBills({"B1"});
    w_gw_bill* w = open();
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), -1);
    EXPECT_TRUE(dialogs_->shown().empty());
    vt::Close(w);
}

TEST_F(Bill, HeaderAndLinesCommitTogetherAndAFailedSaveWritesBothOnTheRetry) {
    ASSERT_NO_FATAL_FAILURE(catalogueSizes(2));
    // The list is empty, so the window is already adding bill B9 and needs no press of the new
    // button.
    w_gw_bill* w = open();
    for (int i = 0; i < 2; ++i) w->dw_detail->insertRow(0);
    line(w, 1, 1, "S1", {"1", "2"});
    line(w, 2, 1, "S2", {"3"});  // the same line number twice: the lines' write fails
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), -1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存失败！");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).icon, vt::MsgIcon::StopSign);
    EXPECT_EQ(count("gw_bill"), 0) << "the header went back with the lines";
    EXPECT_EQ(count("gw_bill_line"), 0);
    EXPECT_TRUE(w->ib_new) << "still adding";

    // Only the line number is corrected and the header is not typed again. The retry can write it
    // only if the failed save left the header marked as unsaved.
    line(w, 2, 2, "S2", {"3"});
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), 1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    EXPECT_EQ(count("gw_bill"), 1) << "the retry wrote the header again";
    EXPECT_EQ(count("gw_bill_line"), 2);
    EXPECT_EQ(afterInsertCalls, 3) << "once at the insert and once per save attempt";
    EXPECT_FALSE(w->ib_new);
    EXPECT_FALSE(w->ib_null);
    EXPECT_EQ(w->dw_main->describe("datawindow.readonly"), "yes");
    EXPECT_EQ(vt::Close(w), 1) << "browsing closes without a question";
}

TEST_F(Bill, DetailWithoutStyleCodesIsCheckedOnlyForChanges) {
    // Must come before open(), since the constructor picks the lines' data object by it.
    detailWithStyle = false;
    w_gw_bill* w = open();
    w->dw_detail->insertRow(0);
    // The plain lines have no style_code column, so no code is passed. A line with nothing but its
    // number then passes the quantity check and is saved.
    line(w, 1, 1, nullptr, {});
    EXPECT_TRUE(w->triggerEvent("ue_check_size").toBool());
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(w->triggerEvent("ue_save").toInt64(), 1);
    EXPECT_EQ(count("gw_bill_line"), 1);
    vt::Close(w);
}

TEST_F(Bill, RemovingALinePadsToWholePages) {
    w_gw_bill* w = open();
    for (int i = 0; i < 11; ++i) w->dw_detail->insertRow(0);
    // The button acts on the current line, here the third of eleven.
    w->dw_detail->setRow(3);
    dialogs_->answerMessageBox(2);
    vt::test::clickBarButton(w->dw_button, "button_delrow");
    EXPECT_EQ(w->dw_detail->rowCount(), 11) << "No keeps the line";
    dialogs_->answerMessageBox(1);
    vt::test::clickBarButton(w->dw_button, "button_delrow");
    EXPECT_EQ(w->dw_detail->rowCount(), 10) << "ten lines are one whole page of the set-up's 10";
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "您确定要删除当前记录吗？");
    // The argument is the line to remove. Of ten lines nine stay, one blank fills the page up to
    // 10, and the line that moved up to place 2 is selected.
    w->dw_detail->triggerEvent("ue_row_refresh", {2});
    EXPECT_EQ(w->dw_detail->rowCount(), 10) << "nine lines and one blank";
    EXPECT_TRUE(w->dw_detail->isSelected(2));
    EXPECT_EQ(w_operation_bill::pageRows(), 10);
    // The page size is read from xt_cs at each call and not kept, so it drops to 0 as soon as the
    // rows are gone. The delete stays uncommitted so that the rollback can undo it.
    ASSERT_EQ(db().execute("delete from xt_cs"), 0);
    EXPECT_EQ(w_operation_bill::pageRows(), 0);
    ASSERT_EQ(db().rollback(), 0);  // the set-up's rows were the test's to take away, not a window's
    dialogs_->answerMessageBox(1);
    vt::Close(w);
}

// A name is split at its first bar only: "L|大|号" gives "L" above and "大|号" below. A name without a
// bar, such as "M", appears whole in the lower heading.
TEST_F(Bill, SizeHeadingsComeFromTheCatalogue) {
    for (auto [code, name] : {std::pair{1, "S|小"}, {2, "M"}, {3, "L|大|号"}})
        ASSERT_EQ(db().execute("insert into pub_size (size_code, size_name) values (:c, :n)",
                               {code, std::string(name)}),
                  0);
    // The sizes have to be in place before open(), because the headings are set during the
    // opening.
    ASSERT_EQ(db().commit(), 0);
    addBills({"B1"});
    w_gw_bill* w = open();
    vt::DataWindow* d = w->dw_detail;
    EXPECT_EQ(d->describe("size_sl1_t.text"), "S");
    EXPECT_EQ(d->describe("size_sl1_t1.text"), "小");
    EXPECT_EQ(d->describe("size_sl2_t1.text"), "M");
    EXPECT_EQ(d->describe("size_sl3_t1.text"), "大|号");
    // The catalogue has three sizes, so the fields from the fourth on are taken out of view, by
    // visibility as well as by width.
    EXPECT_EQ(d->describe("size_sl4.visible"), "0");
    EXPECT_EQ(d->describe("size_sl15.width"), "0");

    vt::DataWindow* other = w->dw_print;
    other->create(detailSyntax(true));
    // Given another data window, the event fills that one's headings. Places without a size get
    // "--" there, so a printed form shows which are unused.
    w->triggerEvent("ue_set_detail", {static_cast<vt::Object*>(other)});
    EXPECT_EQ(other->describe("size_sl1_t.text"), "S");
    EXPECT_EQ(other->describe("size_sl4_t.text"), "--");
    EXPECT_EQ(other->describe("size_sl15_t1.text"), "--");
    vt::Close(w);
}

TEST_F(Bill, MovingBetweenBillsFollowsTheEnds) {
    addBills({"B1", "B2", "B3"});
    w_gw_bill* w = open();
    ASSERT_EQ(w->dw_main->getRow(), 3);
    vt::test::clickBarButton(w->dw_button, "button_prior");
    // The second press goes from row 2 to row 1. The buttons are set again after a move, so prior
    // is now disabled and next is enabled.
    vt::test::clickBarButton(w->dw_button, "button_prior");
    EXPECT_EQ(w->dw_main->getRow(), 1);
    EXPECT_TRUE(w->dw_button->get_protect("button_prior"));
    EXPECT_FALSE(w->dw_button->get_protect("button_next"));
    vt::test::clickBarButton(w->dw_button, "button_next");
    vt::test::clickBarButton(w->dw_button, "button_next");
    EXPECT_EQ(w->dw_main->getRow(), 3);
    EXPECT_TRUE(w->dw_button->get_protect("button_next"));
    EXPECT_FALSE(w->dw_button->get_protect("button_prior"));

    // The header's colours: a modify reset keeps the tag-1 column's own colour.
    w->dw_main->modify("remark.Background.Color='255' kind.Background.Color='255'");
    w->triggerEvent("ue_reset_main");
    // remark has no tag and goes back to the input background. kind has the tag "1" and keeps the
    // 255 it was just given.
    EXPECT_EQ(w->dw_main->describe("remark.Background.Color"), "15793151");
    EXPECT_EQ(w->dw_main->describe("kind.Background.Color"), "255");
    vt::Close(w);
}

// Enter in the header moves column by column in tab order; Enter in remark gives remark its input
// background back and puts the cursor into the first column of the lines.
TEST_F(Bill, EnterWalksTheHeaderThenEntersTheLines) {
    addBills({"B1"});
    w_gw_bill* w = open();
    // While browsing the header is read-only, so the bill has to be opened for changes before the
    // cursor can walk through its columns.
    vt::test::clickBarButton(w->dw_button, "button_modi");
    // Focus and key presses need an active window. Without one the steps below would prove
    // nothing, hence the ASSERT on the wait.
    QApplication::setActiveWindow(w->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    EXPECT_FALSE(w->dw_main->vScrollBar() || w->dw_main->hScrollBar())
        << "the header form has no scroll bars";
    w->dw_main->setColumn("bill_no");
    w->dw_main->setFocus();
    // The key goes to whatever widget has the focus at that moment, as it may change from column
    // to column. The queued events are run before the test reads the new column.
    auto enter = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        drain();
    };
    enter();
    // kind with tabsequence 20 comes before remark with 30, although remark stands first in the
    // table.
    EXPECT_EQ(w->dw_main->getColumnName(), "kind");
    enter();
    EXPECT_EQ(w->dw_main->getColumnName(), "remark");
    EXPECT_NE(w->dw_main->describe("remark.Background.Color"), "15793151") << "the focused column is marked";
    EXPECT_FALSE(w->dw_detail->hasFocus());
    enter();
    EXPECT_TRUE(w->dw_detail->hasFocus());
    EXPECT_EQ(w->dw_detail->getColumnName(), "line_no") << "the first column that takes input";
    EXPECT_EQ(w->dw_main->describe("remark.Background.Color"), "15793151");
    // The bill is still open for changes, so closing asks; 1 answers Yes.
    dialogs_->answerMessageBox(1);
    vt::Close(w);
}

// A click on a line selects that line alone and makes it current; clicks on the headings neither select
// nor sort.
TEST_F(Bill, ADetailClickSelectsTheLineAndTheHeadingsStayStill) {
    addBills({"B1"});
    w_gw_bill* w = open();
    vt::DataWindow& lines = *w->dw_detail;
    for (int i = 0; i < 3; ++i) lines.insertRow(0);
    lines.setRow(1);
    lines.selectRow(1, true);
    vt::test::clickCell(&lines, 3, "line_no");
    EXPECT_EQ(lines.getRow(), 3);
    EXPECT_FALSE(lines.isSelected(1));
    EXPECT_TRUE(lines.isSelected(3));
    vt::test::doubleClickCell(&lines, 0, "size_sl1_t");
    EXPECT_EQ(lines.getRow(), 3);
    EXPECT_TRUE(lines.isSelected(3));
    EXPECT_EQ(lines.describe("DataWindow.Table.Sort"), "?") << "no header sort in the lines";
    keepScreenshot(*w, "w_operation_bill");
    vt::Close(w);
}

// The hidden print window is bound to sqlca at construction, so a descendant's print script retrieves the
// data object it designed there without further set-up; the print button reaches that script.
TEST_F(Bill, PrintReachesTheDescendantsScriptWithABoundPrintWindow) {
    addBills({"B1", "B2"});
    w_gw_bill* w = open();
    EXPECT_FALSE(w->dw_print->visible());
    // Keeps -1 if the script is never reached, which sets that failure apart from a retrieval
    // without rows.
    long printed = -1;
    // The script sets no transaction itself, so the 2 bills can only arrive over the binding the
    // window made. printed is held by reference and must outlive the press below.
    w->on("ue_before_print", [w, &printed](vt::Args&) { printed = w->dw_print->retrieve(); });
    vt::test::clickBarButton(w->dw_button, "button_print");
    EXPECT_EQ(printed, 2);
    vt::Close(w);
}

}  // namespace
