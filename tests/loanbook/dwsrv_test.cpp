// The data-window services pfc_sort and pfc_dwsrv on a grid with columns c1 (text), c2 and c10 (numbers):
// header-click sorting with and without Ctrl, refused headers, the switches, the suppress toggle, the
// item-error rejection, the print-page filter with its micro-help, and the key-column lookup.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "pfc_dwsrv.h"
#include "pfc_sort.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// The table clause sets the column numbers: c1 is 1, c2 is 2 and c10 is 3. A header text belongs
// to a column through its name, the column name plus "_t". The last three header texts break that
// pairing on purpose: zz_t names no column, title has no suffix, and _t is nothing but the suffix.
// c1 is also a prefix of c10, which catches a search for "c1" that would match inside "c10".
const char* kGrid = R"(release 6; datawindow(units=0 color=16777215 processing=1)
header(height=80 color="12632256")
detail(height=80 color="16777215")
summary(height=0) footer(height=0)
table(column=(type=char(10) name=c1 dbname="c1")
 column=(type=long name=c2 dbname="c2")
 column=(type=long name=c10 dbname="c10"))
text(band=header name=c1_t text="一" x="0" y="8" width="400" height="64")
text(band=header name=c2_t text="二" x="400" y="8" width="400" height="64")
text(band=header name=c10_t text="十" x="800" y="8" width="400" height="64")
text(band=header name=zz_t text="无列" x="1200" y="8" width="200" height="64")
text(band=header name=title text="标题" x="1400" y="8" width="200" height="64")
text(band=header name=_t text="后缀" x="1600" y="8" width="200" height="64")
column(band=detail id=1 name=c1 tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=c2 tabsequence=20 x="400" y="8" width="400" height="64")
column(band=detail id=3 name=c10 tabsequence=30 x="800" y="8" width="400" height="64")
)";

// Gives each test a fresh grid of four rows, and clears the key state before and after, so a Ctrl
// left down by one test cannot turn the next test's plain click into an added key.
class ServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        dialogs_ = &vt::test::scriptDialogs();
        vt::startKeyTracking();
        vt::resetKeyState();

        dw_ = std::make_unique<vt::DataWindow>();
        dw_->setName("dw_1");
        std::string error;
        ASSERT_EQ(dw_->create(kGrid, &error), 1) << error;
        dw_->setGeometry({0, 0, 2000, 600});
        // c1 and c2 both hold repeated values, so sorting by one of them leaves ties and a second
        // sort key has something to decide. The c10 values differ in every row.
        const std::vector<std::tuple<const char*, long, long>> rows = {
            {"b", 1, 7}, {"a", 2, 5}, {"b", 2, 6}, {"a", 1, 8}};
        for (const auto& [c1, c2, c10] : rows) {
            // Row 0 means append: insertRow returns the number of the new row, which the setItem
            // calls then fill.
            const long r = dw_->insertRow(0);
            dw_->setItem(r, "c1", c1);
            dw_->setItem(r, "c2", vt::Value(c2));
            dw_->setItem(r, "c10", vt::Value(c10));
        }
    }
    void TearDown() override {
        vt::resetKeyState();
        vt::test::endDialogs(*dialogs_);
    }

    vt::DataWindowObject* obj(const char* name) { return dw_->dwObject(name); }
    // The service call has no argument for Ctrl, so the key really has to be pressed on the widget
    // while the call runs.
    void setCtrl(bool down) {
        if (down)
            QTest::keyPress(dw_->widget(), Qt::Key_Control, Qt::ControlModifier);
        else
            QTest::keyRelease(dw_->widget(), Qt::Key_Control);
    }
    // Row 0 stands for a click outside the data rows, as on a header. Ctrl is released again
    // before returning, so each click states its own modifier and none carries over to the next
    // one.
    long click(HeaderSortService& s, const char* header, bool ctrl = false, long row = 0) {
        setCtrl(ctrl);
        const long r = s.pfc_clicked_sort(dw_.get(), 10, 10, row, obj(header));
        setCtrl(false);
        return r;
    }
    // The rows as "c1/c2" in display order.
    std::string rowsShown() {
        // For the rows as SetUp inserts them this gives "b1 a2 b2 a1".
        std::string out;
        for (long r = 1; r <= dw_->rowCount(); ++r) {
            if (!out.empty()) out += " ";
            out += dw_->getItem(r, "c1").toString() + std::to_string(dw_->getItem(r, "c2").toInt64());
        }
        return out;
    }

    vt::ScriptedDialogService* dialogs_ = nullptr;
    std::unique_ptr<vt::DataWindow> dw_;
};

// ---- header-click sort ----

struct Click {
    // The column name without the suffix; the test adds "_t" to get the header text.
    const char* column;
    bool ctrl;
};
struct SortCase {
    const char* name;
    // The clicks go in this order to one service object, so each builds on the sort state the
    // earlier ones left.
    std::vector<Click> clicks;
    // The string expected after the last click: entries of a column name, a space and A or D,
    // joined by commas with no space after them.
    const char* sortString;
};

// GoogleTest finds this overload through the type's namespace and prints the case name when a test
// fails, instead of the raw bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderSortTable : public ServiceTest, public testing::WithParamInterface<SortCase> {};

// Checks two things for each click sequence: the sort string itself, and that the rows really
// stand in the order the string describes. The second check parses the expected string, not the
// one from the service.
TEST_P(HeaderSortTable, ClicksBuildTheSortStringAndSortTheRows) {
    const SortCase& c = GetParam();
    auto service = vt::Create<pfc_sort>();
    for (const Click& k : c.clicks) {
        EXPECT_EQ(click(*service, (std::string(k.column) + "_t").c_str(), k.ctrl), 1);
    }
    EXPECT_EQ(service->is_sortstring, c.sortString);

    // The rows follow the sort string key by key.
    std::vector<std::pair<std::string, bool>> keys;
    // Cuts the string at its commas. For "c10 A,c1 D" the first comma is at 5, giving the entry
    // "c10 A" and the key c10 ascending; start becomes 6, the last entry runs to the end at 10 and
    // gives c1 descending, and start 11 ends the loop.
    std::string order = c.sortString;
    for (size_t start = 0; start < order.size();) {
        size_t end = order.find(',', start);
        if (end == std::string::npos) end = order.size();
        const std::string entry = order.substr(start, end - start);
        keys.push_back({entry.substr(0, entry.find(' ')), entry.back() == 'D'});
        start = end + 1;
    }
    // Compares each row with the one below. The first key on which they differ decides and ends
    // the check of that pair; on a tie the next key is tried, and rows equal in every key pass in
    // either order.
    for (long r = 1; r < dw_->rowCount(); ++r) {
        for (const auto& [col, desc] : keys) {
            const vt::Value a = dw_->getItem(r, col), b = dw_->getItem(r + 1, col);
            // The numbers are compared as text, so 100 is added to give them equal length: 2
            // becomes "102" and 8 becomes "108". This holds for values from 0 to 899; a larger one
            // would gain a digit and compare wrongly.
            const std::string sa = col == "c1" ? a.toString() : std::to_string(a.toInt64() + 100);
            const std::string sb = col == "c1" ? b.toString() : std::to_string(b.toInt64() + 100);
            if (sa == sb) continue;
            EXPECT_EQ(desc ? sa > sb : sa < sb, true)
                << "rows " << r << "," << r + 1 << " on " << col << ": " << rowsShown();
            break;
        }
    }
}

// The cases fix one rule: a column turns round only when it was also the column of the click
// before, and otherwise starts at A. With Ctrl its entry keeps its place in the string. So c1, c2,
// c2, c1 with Ctrl gives "c1 A,c2 D", and one more Ctrl click on c1 gives "c1 D,c2 D". The last
// argument builds the test names, so each name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clicks, HeaderSortTable,
    testing::Values(
        SortCase{"One", {{"c1", false}}, "c1 A"}, SortCase{"Toggle", {{"c1", false}, {"c1", false}}, "c1 D"},
        SortCase{"ToggleBack", {{"c1", false}, {"c1", false}, {"c1", false}}, "c1 A"},
        SortCase{"OtherColumnStartsAscending", {{"c1", false}, {"c1", false}, {"c2", false}}, "c2 A"},
        SortCase{"ReturnRestartsAtA", {{"c1", false}, {"c1", false}, {"c2", false}, {"c1", false}}, "c1 A"},
        SortCase{"CtrlAddsKey", {{"c1", true}, {"c2", true}}, "c1 A,c2 A"},
        SortCase{"CtrlTogglesInPlace", {{"c1", true}, {"c2", true}, {"c2", true}}, "c1 A,c2 D"},
        SortCase{"CtrlRestartsAtA", {{"c1", true}, {"c2", true}, {"c2", true}, {"c1", true}}, "c1 A,c2 D"},
        SortCase{"CtrlTogglesFirstKey",
                 {{"c1", true}, {"c2", true}, {"c2", true}, {"c1", true}, {"c1", true}},
                 "c1 D,c2 D"},
        SortCase{"PlainClickReplacesAll", {{"c1", true}, {"c2", true}, {"c1", false}}, "c1 A"},
        // c1 is part of the name c10: its entry is found as a whole name, never inside c10's.
        SortCase{"NamePrefixOfAnother", {{"c10", true}, {"c1", true}, {"c1", true}}, "c10 A,c1 D"}),
    [](const testing::TestParamInfo<SortCase>& i) { return std::string(i.param.name); });

TEST_F(ServiceTest, ClicksThatAreNoSortableHeaderChangeNothing) {
    auto s = vt::Create<pfc_sort>();
    // Sorts by c1 first, so that there is a state and a row order which a wrongly accepted click
    // would visibly change.
    ASSERT_EQ(click(*s, "c1_t"), 1);
    const std::string before = rowsShown();
    struct Case {
        const char* object;
        long row;
        // The result does not tell whether a sort took place: the refused headers in row 0 return
        // 1 just like a real sort. That is why the state is checked after every call.
        long result;
    };
    for (const Case& c : {Case{"c2_t", 2, 0},        // a data row, even on a header text
                          Case{"c2", 3, 0},          // a column in the detail band
                          Case{"datawindow", 0, 0},  // no object
                          Case{"title", 0, 1},       // header text without the suffix
                          Case{"_t", 0, 1},          // the suffix alone
                          Case{"zz_t", 0, 1}}) {     // a suffixed header naming no column: refused
        // Names the object in the failure message, since all cases share the same lines.
        SCOPED_TRACE(c.object);
        EXPECT_EQ(s->pfc_clicked_sort(dw_.get(), 0, 0, c.row, obj(c.object)), c.result);
        EXPECT_EQ(s->is_sortstring, "c1 A");
        EXPECT_EQ(s->is_sortcolumn, "c1");
        // The order is kept with its leading space, so that column and order put together give the
        // entry "c1 A".
        EXPECT_EQ(s->is_sortorder, " A");
    }
    EXPECT_EQ(s->pfc_clicked_sort(dw_.get(), 0, 0, 0, nullptr), 0);
    EXPECT_EQ(rowsShown(), before);
    // The refused header did not poison the state: the next Ctrl click builds on "c1 A".
    EXPECT_EQ(click(*s, "c2_t", true), 1);
    EXPECT_EQ(s->is_sortstring, "c1 A,c2 A");
}

TEST_F(ServiceTest, SortSwitchOffIgnoresClicksAndOnBuildsOnTheKeptState) {
    auto s = vt::Create<pfc_dwsrv>();
    click(*s, "c1_t");
    // A null switch value turns sorting off just as false does, and both calls still return 1.
    for (const vt::Value& off : {vt::Value(false), vt::Value()}) {
        EXPECT_EQ(s->of_setsort(off), 1);
        EXPECT_EQ(click(*s, "c1_t"), 0);
        EXPECT_EQ(s->is_sortstring, "c1 A");
    }
    s->of_setsort(true);
    // The click goes to D, not back to A: the column and order from before the switch-off were
    // kept, so this counts as a second click on c1.
    EXPECT_EQ(click(*s, "c1_t"), 1);
    EXPECT_EQ(s->is_sortstring, "c1 D");
    // Rows equal in c1 keep the order they had, as b1 was inserted before b2 and a2 before a1.
    EXPECT_EQ(rowsShown(), "b1 b2 a2 a1");
}

TEST_F(ServiceTest, ClickedSortIsReachableByName) {
    auto s = vt::Create<pfc_sort>();
    // Goes through the event name and a list of values instead of a direct call, so the arguments
    // must convert to the method's types and the result comes back as a value.
    const vt::Value r = s->triggerEvent("pfc_clicked_sort", {dw_.get(), 0, 0, 0, obj("c2_t")});
    EXPECT_EQ(r.toInt64(), 1);
    EXPECT_EQ(s->is_sortstring, "c2 A");
}

// ---- right-click suppress ----

TEST_F(ServiceTest, RightClicksToggleTheSuppressedColumns) {
    auto s = vt::Create<pfc_dwsrv>();
    // Each step starts from the list the step before left. A new column is added at the end after
    // a tab, and one already listed is taken out. The last step needs whole-name matching: c1 must
    // be added to "c10", not taken for part of it.
    const std::vector<std::pair<const char*, const char*>> steps = {{"c1_t", "c1"},   {"c2_t", "c1\tc2"},
                                                                    {"c1_t", "c2"},   {"c2_t", ""},
                                                                    {"c10_t", "c10"}, {"c1_t", "c10\tc1"}};
    for (const auto& [header, list] : steps) {
        SCOPED_TRACE(header);
        EXPECT_EQ(s->triggerEvent("pfc_rbuttondown_suppress", {dw_.get(), 0, 0, 0, obj(header)}).toInt64(),
                  0);
        EXPECT_EQ(s->is_sparsestring, list);
        // The data window must hold the same list, otherwise the service would remember a
        // suppression the grid does not show.
        EXPECT_EQ(dw_->describe("DataWindow.Sparse"), list);
    }
    // No suffixed header, or the switch off: nothing changes.
    s->pfc_rbuttondown_suppress(dw_.get(), 0, 0, 0, obj("title"));
    s->pfc_rbuttondown_suppress(dw_.get(), 0, 0, 1, obj("c1"));
    // Switching off keeps the list as it is; the click on c2_t after it must not add c2.
    s->of_setsuppress(false);
    s->pfc_rbuttondown_suppress(dw_.get(), 0, 0, 0, obj("c2_t"));
    EXPECT_EQ(s->is_sparsestring, "c10\tc1");
}

// ---- Enter and item errors ----

// Puts `text` into the current cell's editor past the keys: what the service's item error meets, not how
// the text was typed, is tested here.
int setEditTextDirectly(vt::DataWindow& dw, const std::string& text) {
    return dw.setEditText(text);
}

// The service's refusal is a beep; the data window says why all the same, as every refusal does.
TEST_F(ServiceTest, RefusedEntryKeepsTheStoredValueAndTheTypedTextAndSaysWhy) {
    auto s = vt::Create<pfc_dwsrv>();
    // Hands the data window's own item error on to the service, with the data window put in front
    // of the row, the column object and the entered text. The service's answer becomes the answer
    // of the event.
    dw_->on("itemerror", [&](vt::Args& a) -> vt::Value {
        return s->triggerEvent("pfc_itemerror", {dw_.get(), a[0], a.object(1), a[2]});
    });
    dw_->widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dw_->widget()));
    ASSERT_EQ(dw_->setRow(2), 1);
    ASSERT_EQ(dw_->setColumn("c1"), 1);
    // The tab sequence goes from c1 at 10 to c2 at 20, so Enter must land on c2, the numeric
    // column the rest of the test needs.
    EXPECT_EQ(s->pfc_enter(dw_.get()), 1);
    EXPECT_EQ(dw_->getColumnName(), "c2") << "Enter moves on like Tab";

    const vt::Value stored = dw_->getItem(2, "c2");
    // c2 is a long, so "12x" cannot be converted and accepting it has to fail.
    ASSERT_EQ(setEditTextDirectly(*dw_, "12x"), 1);
    // The answer must be queued before acceptText, because the message box opens while that call
    // is running.
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw_->acceptText(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u) << "the refusal said nothing";
    EXPECT_EQ(dialogs_->shown()[0].title, "数据窗口错误");
    // Row 2 was inserted as a, 2, 5, so the value that must survive is 2.
    EXPECT_EQ(dw_->getItem(2, "c2").toInt64(), stored.toInt64());
    EXPECT_FALSE(dw_->getItem(2, "c2").isNull());
    // The typed text stays in the editor and the focus on the cell, so the user can correct the
    // entry instead of typing it again.
    EXPECT_EQ(dw_->getText(), "12x");
    EXPECT_EQ(dw_->getColumnName(), "c2");
}

// ---- print pages and the micro-help frame ----

class FrameWindow : public vt::Window {
  public:
    FrameWindow() {
        setClassName("frame_window");
        // The MDI frame type with a micro-help line is what frameOf has to arrive at in the print
        // test.
        setWindowType(vt::WindowType::MDIHelp);
    }
};
class PopupWithGrid : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    PopupWithGrid() {
        setClassName("popup_with_grid");
        setWindowType(vt::WindowType::Popup);
        dw_1 = add<vt::DataWindow>("dw_1", {0, 0, 800, 400});
    }
};

TEST_F(ServiceTest, PrintPagesFilterAndReportOnTheFrameAbovePopups) {
    // Empties the class registry so that it holds just the two windows registered next; vt::Open
    // looks them up by those names.
    vt::classes().clear();
    vt::registerClass<FrameWindow>("frame_window");
    vt::registerClass<PopupWithGrid>("popup_with_grid");
    vt::Window* frame = vt::Open("frame_window").get();
    ASSERT_NE(frame, nullptr);
    // The frame is passed as parent, which gives frameOf a way up from the data window through the
    // pop-up to the frame.
    auto* popup = vt::Open("popup_with_grid", {.parent = frame}).as<PopupWithGrid>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(pfc_dwsrv::frameOf(popup->dw_1), frame) << "the pop-up is passed over";

    auto s = vt::Create<pfc_dwsrv>();
    struct Case {
        // The wanted pages with a comma on both sides of every number, so that page 1 is not found
        // inside ",11,".
        const char* pages;
        long page;
        long result;
        // The text after the call. A skipped page leaves the line as it was, so this depends on
        // the cases before it and their order matters.
        const char* microHelp;
    };
    // A result of 0 prints the page and 1 skips it. Page 1 prints and is reported, page 2 is
    // skipped and the line still names page 1, then page 3 takes over. An empty list skips the
    // page as well.
    for (const Case& c : {Case{",1,3,", 1, 0, "正在打印第1页"}, Case{",1,3,", 2, 1, "正在打印第1页"},
                          Case{",1,3,", 3, 0, "正在打印第3页"}, Case{",11,", 1, 1, "正在打印第3页"},
                          Case{"", 2, 1, "正在打印第3页"}, Case{"", 7, 1, "正在打印第3页"}}) {
        SCOPED_TRACE(std::string(c.pages) + " page " + std::to_string(c.page));
        s->is_print_pages = c.pages;
        EXPECT_EQ(s->triggerEvent("pfc_printpage", {popup->dw_1, c.page, 1}).toInt64(), c.result);
        EXPECT_EQ(frame->microHelp(), c.microHelp);
    }
    // The count in the closing message comes from the argument 2, the number of pages printed.
    EXPECT_EQ(s->pfc_printend(popup->dw_1, 2), 0);
    EXPECT_EQ(frame->microHelp(), "打印结束: 共打印了2页");

    // A data window on no window: no frame, no message, the filter still answers.
    EXPECT_EQ(pfc_dwsrv::frameOf(dw_.get()), nullptr);
    s->is_print_pages = ",7,";
    EXPECT_EQ(s->pfc_printpage(dw_.get(), 7, 1), 0);
    vt::closeAllWindows();
}

// ---- key columns ----

TEST_F(ServiceTest, KeyLookupFindsTheFirstKeyColumnOnly) {
    auto s = vt::Create<pfc_sort>();
    // No column of the grid is marked as a key, so the number is 0 and the name empty.
    EXPECT_EQ(s->of_getprimarykeyid(dw_.get()), 0);
    EXPECT_EQ(s->of_getprimarykeyname(dw_.get()), "");

    vt::DataWindow keyed;
    std::string error;
    ASSERT_EQ(keyed.create(R"(release 6; datawindow(units=0 processing=1)
header(height=80) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=long name=a dbname="a")
 column=(type=long name=b dbname="b" key=yes)
 column=(type=long name=c dbname="c")
 column=(type=long name=d dbname="d" key=YES)
 update="t" updatewhere=0))",
                           &error),
              1)
        << error;
    // b and d are both keys, at numbers 2 and 4; the lookup stops at the first.
    EXPECT_EQ(s->of_getprimarykeyid(&keyed), 2);
    EXPECT_EQ(s->of_getprimarykeyname(&keyed), "b");
    // No data window gives the same 0 as a data window without a key column.
    EXPECT_EQ(s->of_getprimarykeyid(nullptr), 0);
}

}  // namespace
