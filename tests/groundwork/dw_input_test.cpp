// The data-window controls' input: the working control's header double-click sort, row selection by style
// and modifier, key-scroll lock, Enter, paging, search and filter commands and dragging; the base control's
// Enter, Down and Up; and the focus moves they share.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "dwcontrol/focus_move.h"
#include "register_groundwork.h"
#include "u_dw.h"
#include "u_dw_base.h"
#include "window/keyboard.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// Columns c1 (tab 10), c2 (tab 30), c10 (tab 20), x (tab 0) and the multi-line m (tab 40); header texts
// and a title.
const char* const kGrid = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
summary(height=0 )
footer(height=0 )
table(column=(type=char(10) name=c1 dbname="c1" )
 column=(type=long name=c2 dbname="c2" )
 column=(type=long name=c10 dbname="c10" )
 column=(type=char(10) name=x dbname="x" )
 column=(type=char(40) name=m dbname="m" ) )
text(band=header name=c1_t text="一" x="10" y="4" height="60" width="300" )
text(band=header name=c2_t text="二" x="320" y="4" height="60" width="300" )
text(band=header name=c10_t text="十" x="630" y="4" height="60" width="300" )
text(band=header name=title text="标题" x="940" y="4" height="60" width="300" )
column(band=detail id=1 name=c1 x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=c2 x="320" y="4" height="60" width="300" tabsequence=30 )
column(band=detail id=3 name=c10 x="630" y="4" height="60" width="300" tabsequence=20 )
column(band=detail id=4 name=x x="940" y="4" height="60" width="300" tabsequence=0 )
column(band=detail id=5 name=m x="1250" y="4" height="60" width="300" tabsequence=40 edit.autovscroll=yes )
)dw";

// A u_dw on its own, filled with four rows whose c1 reads b, a, c, d from the top, so that a sort
// on c1 in either direction visibly changes the order.
class WorkingDwInput : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_groundwork();
        vt::dw::registerDataObject("groundwork_test", "d_gw_grid", kGrid);
        dw = std::make_unique<u_dw>();
        dw->setDataObject("d_gw_grid");
        // The control is not in a window, so the test raises constructor itself.
        dw->triggerEvent("constructor");
        const std::vector<std::tuple<const char*, long, long>> rows = {
            {"b", 1, 7}, {"a", 2, 5}, {"c", 2, 6}, {"d", 1, 8}};
        for (const auto& [c1, c2, c10] : rows) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "c1", c1);
            dw->setItem(r, "c2", vt::Value(c2));
            dw->setItem(r, "c10", vt::Value(c10));
        }
    }
    // The control goes first, while what WindowFixture set up is still there.
    void TearDown() override {
        dw.reset();
        WindowFixture::TearDown();
    }
    // Row 0 stands for the header. A null result counts as 0 here, so callers can tell a refusal
    // (1) from the rest, but not null from 0.
    long doubleClick(const char* object, long row = 0) {
        const vt::Value r = dw->triggerEvent("doubleclicked", {10, 10, row, dw->dwObject(object)});
        return r.isNull() ? 0 : long(r.toInt64());
    }
    std::string sortText() { return dw->describe("DataWindow.Table.Sort"); }
    std::string column1() {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r) out += dw->getItem(r, "c1").toString();
        return out;
    }
    std::unique_ptr<u_dw> dw;
};

// ---- header double-click ----

TEST_F(WorkingDwInput, TheHeadersDoubleClickedEventSortsOneKeyTogglingFromTheSortString) {
    // The direction comes from the current sort text: c1 A turns into c1 D, and the other sorts
    // tried here, none at all included, give c1 A.
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A");
    EXPECT_EQ(column1(), "abcd");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 D");
    EXPECT_EQ(column1(), "dcba");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A");

    dw->setSort("c2 A, c1 D");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A") << "a sort of several keys is replaced by one";
    // The text c10 A begins with the letters of c1. Matching by prefix would take it for c1
    // ascending and answer c1 D.
    dw->setSort("c10 A");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A") << "c1 is not the key c10";
    EXPECT_EQ(dw->getRow(), 1) << "a double-click on the header leaves the row";
}

TEST_F(WorkingDwInput, LockedRowRefusesTheHeadersDoubleClickedEvent) {
    dw->setRow(2);
    dw->uf_setkeyscroll(true);
    // Under the lock, 1 refuses a double-click on the header and on a row other than the current
    // one, while row 2, the current one, passes with 0. The "?" is what describe gives when no
    // sort is set.
    EXPECT_EQ(doubleClick("c1_t"), 1);
    EXPECT_EQ(sortText(), "?");
    EXPECT_EQ(doubleClick("c1", 3), 1);
    EXPECT_EQ(dw->getRow(), 2);
    EXPECT_EQ(doubleClick("c1", 2), 0) << "inside the current row";
}

}  // namespace

namespace {

// ---- row selection ----

struct SelectCase {
    const char* name;
    const char* style;
    long current;              // current row before the click
    std::vector<long> preset;  // the rows selected before the click
    // Row number put in il_lastclickedrow before the click, where a Shift click starts its range;
    // 0 means none.
    long anchor;
    long row;
    bool shift, control;
    // Row numbers run together, "234" for rows 2, 3 and 4; this is unambiguous while the grid has
    // fewer than ten rows.
    std::string selected;  // rows selected after the click
    long anchorAfter;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class RowSelection : public WorkingDwInput, public testing::WithParamInterface<SelectCase> {
  protected:
    std::string selectedRows() {
        std::string out;
        for (long r = dw->getSelectedRow(0); r > 0; r = dw->getSelectedRow(r)) out += std::to_string(r);
        return out;
    }
};

TEST_P(RowSelection, StyleAndModifierDecideWhatTheClickedEventSelects) {
    const SelectCase& c = GetParam();
    vt::startKeyTracking();
    vt::resetKeyState();
    ASSERT_EQ(dw->uf_setrowselectstyle(c.style), 1);
    // The order matters: making a row current highlights it, so the selection is cleared after
    // that (row 0 means all rows) and then built from preset.
    dw->setRow(c.current);
    dw->selectRow(0, false);
    for (long r : c.preset) dw->selectRow(r, true);
    dw->il_lastclickedrow = c.anchor;
    Qt::KeyboardModifiers held;
    if (c.shift) held |= Qt::ShiftModifier;
    if (c.control) held |= Qt::ControlModifier;
    // A single key press carries the modifiers, both of them for Shift with Control, and no
    // release follows, so the keys count as held while clicked runs.
    if (held) QTest::keyPress(dw->widget(), c.control ? Qt::Key_Control : Qt::Key_Shift, held);
    EXPECT_EQ(dw->triggerEvent("clicked", {10, 10, c.row, dw->dwObject("c1")}).toInt64(), 0);
    vt::resetKeyState();
    EXPECT_EQ(dw->getRow(), c.row);
    // Traced for style multi with anchor 2 and a Shift click on row 4: rows 2 to 4 are selected
    // and the earlier row 1 is dropped, giving "234"; with Control too, row 1 stays, giving
    // "1234". For style single, a click on row 3 while row 1 is current highlights row 3 first and
    // then toggles it off, giving "".
    EXPECT_EQ(selectedRows(), c.selected);
    // In style multi a click without Shift moves the anchor to the clicked row, and a Shift click
    // leaves it as it was, even when it is 0. The cases for the other styles leave it at 0.
    EXPECT_EQ(dw->il_lastclickedrow, c.anchorAfter);
}

// A click on another row first makes it current, which highlights it alone; the style works on that.
INSTANTIATE_TEST_SUITE_P(
    Clicks, RowSelection,
    testing::Values(SelectCase{"NoneLeavesTheSelection", "none", 1, {2}, 0, 1, false, false, "2", 0},
                    SelectCase{"SingleTogglesOff", "single", 2, {2}, 0, 2, false, false, "", 0},
                    SelectCase{"SingleSelectsAlone", "single", 2, {1}, 0, 2, false, true, "2", 0},
                    SelectCase{"SingleOnAnotherRowToggles", "single", 1, {}, 0, 3, false, false, "", 0},
                    SelectCase{"RadioSelectsAlone", "radio", 2, {1, 4}, 0, 2, true, true, "2", 0},
                    SelectCase{"MultiPlain", "multi", 1, {2}, 0, 3, false, false, "3", 3},
                    SelectCase{"MultiControlToggles", "multi", 2, {2, 4}, 0, 2, false, true, "4", 2},
                    SelectCase{"MultiControlAdds", "multi", 2, {4}, 0, 2, false, true, "24", 2},
                    SelectCase{"MultiShiftWithoutAnchor", "multi", 1, {}, 0, 3, true, false, "3", 0},
                    SelectCase{"MultiShiftDown", "multi", 4, {1}, 2, 4, true, false, "234", 2},
                    SelectCase{"MultiShiftUp", "multi", 1, {4}, 3, 1, true, false, "123", 3},
                    SelectCase{"MultiShiftControlAdds", "multi", 4, {1}, 2, 4, true, true, "1234", 2}),
    [](const testing::TestParamInfo<SelectCase>& i) { return std::string(i.param.name); });

TEST_F(WorkingDwInput, SelectionStylesAreCaseSensitiveAndClickedEventsOutsideTheRowsDoNothing) {
    EXPECT_EQ(dw->uf_setrowselectstyle("Multi"), -1);
    EXPECT_EQ(dw->is_selectstyle, "none");
    dw->setRow(2);
    dw->uf_setkeyscroll(true);
    // Even under the lock a click on the header (row 0) returns 0, whereas row 3 is refused with 1
    // because row 2 is current.
    EXPECT_EQ(dw->triggerEvent("clicked", {10, 10, 0, dw->dwObject("c1_t")}).toInt64(), 0);
    EXPECT_EQ(dw->triggerEvent("clicked", {10, 10, 3, dw->dwObject("c1")}).toInt64(), 1);
    EXPECT_EQ(dw->getRow(), 2);
}

// ---- keys ----

TEST_F(WorkingDwInput, LastColumnIsTheHighestTabSequenceBelow30000) {
    EXPECT_EQ(dw->uf_getlastcolumnname(), "m");
    dw->modify("c2.tabsequence=40");
    EXPECT_EQ(dw->uf_getlastcolumnname(), "c2") << "a tie: the lower column number";
    // The value 30000 puts c2 out of the running and 0 does the same for m and c10, which leaves
    // c1 with 10.
    dw->modify("c2.tabsequence=30000 m.tabsequence=0 c10.tabsequence=0");
    EXPECT_EQ(dw->uf_getlastcolumnname(), "c1");
}

TEST_F(WorkingDwInput, KeyScrollLockSwallowsRowKeysAndTabOnTheLastColumnAndItsScrollEvent) {
    dw->triggerEvent("ue_modify");
    dw->setRow(2);
    dw->setColumn("m");
    // Sends real key events to the canvas instead of raising events, so the control's own key
    // handling takes part. The unlocked Down that follows shows that the keys arrive; without it
    // the checks under the lock could pass for keys that went nowhere.
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(dw->canvas(), k, m);
    };
    key(Qt::Key_Down);
    EXPECT_EQ(dw->getRow(), 3) << "unlocked";
    dw->uf_setkeyscroll(true);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) key(k);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(dw->getRow(), 3);
    EXPECT_EQ(dw->getColumnName(), "m");
    EXPECT_EQ(dw->triggerEvent("scrollvertical", {0}).toInt64(), 1);
    // With the rows added below, 24 rows of 80 units need 1920 units and the control is 200 high,
    // so there is something to scroll; otherwise the view would stay put without the lock.
    dw->setGeometry({0, 0, 1300, 200});
    for (int i = 0; i < 20; ++i) dw->insertRow(0);
    const std::string view = dw->describe("DataWindow.VerticalScrollPosition");
    dw->modify("DataWindow.VerticalScrollPosition='300'");
    EXPECT_EQ(dw->describe("DataWindow.VerticalScrollPosition"), view) << "the locked view stays";
    dw->setColumn("c1");
    key(Qt::Key_Tab);
    EXPECT_EQ(dw->getColumnName(), "c10") << "Tab before the last column moves";
    // F1 is not a locked key: the event leaves its result null, as scrollvertical does once the
    // lock is off.
    EXPECT_TRUE(dw->triggerEvent("ue_keydown", {vt::KeyF1, 0}).isNull());
    dw->uf_setkeyscroll(false);
    EXPECT_TRUE(dw->triggerEvent("scrollvertical", {0}).isNull());
}

// ---- paging, filter, search, drag ----

TEST_F(WorkingDwInput, PagingReachesBothEnds) {
    // Below the 80-unit header, 400 units leave room for at most four rows of 80, so with 44 rows
    // the last page starts well past row 30.
    dw->setGeometry({0, 0, 1300, 400});
    for (int i = 0; i < 40; ++i) dw->insertRow(0);
    auto top = [&] { return std::atol(dw->describe("DataWindow.FirstRowOnPage").c_str()); };
    dw->triggerEvent("ue_lastpage");
    const long last = top();
    EXPECT_GT(last, 30);
    dw->triggerEvent("ue_nextpage");
    EXPECT_EQ(top(), last);
    dw->triggerEvent("ue_priorpage");
    EXPECT_LT(top(), last);
    dw->triggerEvent("ue_firstpage");
    EXPECT_EQ(top(), 1);
    // No checks follow: on a grid without rows the two events just have to return.
    u_dw empty;
    empty.setDataObject("d_gw_grid");
    empty.triggerEvent("ue_firstpage");
    empty.triggerEvent("ue_lastpage");
}

// Stands in for a dialog: on open it notes its class name and the object passed to it, then closes
// itself, so no window waits for an answer.
class Recorder : public vt::Window {
  public:
    static inline std::vector<std::pair<std::string, vt::Object*>> opened;
    explicit Recorder(std::string name) {
        setClassName(name);
        on("open", [this, name](vt::Args&) {
            opened.emplace_back(name, openMessage().powerObjectParm.object());
            vt::Close(this);
        });
    }
};

TEST_F(WorkingDwInput, FilterAndSearchOpenTheirDialogsOnTheControlFindAndReplaceDoNothing) {
    Recorder::opened.clear();
    // The control opens its dialogs by class name, so a recorder registered under the same name is
    // opened in the dialog's place.
    vt::classes().clear();  // recorders in place of the dialogs
    for (const char* name : {"w_filter", "w_lookup"})
        vt::classes().add(name, [name] { return std::make_unique<Recorder>(name); });
    dw->triggerEvent("ue_filter");
    dw->triggerEvent("ue_search");
    ASSERT_EQ(Recorder::opened.size(), 2u);
    EXPECT_EQ(Recorder::opened[0],
              std::make_pair(std::string("w_filter"), static_cast<vt::Object*>(dw.get())));
    EXPECT_EQ(Recorder::opened[1].first, "w_lookup");
    EXPECT_EQ(dw->triggerEvent("ue_find").toInt64(), 0);
    EXPECT_EQ(dw->triggerEvent("ue_replace").toInt64(), 0);
}

TEST_F(WorkingDwInput, PrintPreviewAndSetUpAnswerUnderBothSpellings) {
    Recorder::opened.clear();
    vt::classes().clear();  // a recorder in place of the pop-up
    vt::classes().add("w_dw_print_preview_popup",
                      [] { return std::make_unique<Recorder>("w_dw_print_preview_popup"); });
    dw->triggerEvent("ue_print_preview");
    dw->triggerEvent("ue_printpreview");
    ASSERT_EQ(Recorder::opened.size(), 2u);
    for (const auto& [name, parm] : Recorder::opened) {
        EXPECT_EQ(name, "w_dw_print_preview_popup");
        EXPECT_EQ(parm, static_cast<vt::Object*>(dw.get()));
    }
    // One answer is queued for each spelling; if one of the events did not open the set-up dialog,
    // its answer would still be pending at the end.
    dialogs_->answerPrintSetup(1);
    dialogs_->answerPrintSetup(0);
    dw->triggerEvent("ue_print_setup");
    dw->triggerEvent("ue_printsetup");
    EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
}

TEST_F(WorkingDwInput, ThePointerEventsDragOnlyWhenAllowed) {
    dw->triggerEvent("ue_lbuttondown", {0, 5, 5});
    dw->triggerEvent("ue_mousemove", {0, 6, 6});
    EXPECT_EQ(vt::Control::draggedObject(), nullptr);
    dw->uf_setdragdrop(true);
    dw->triggerEvent("ue_lbuttondown", {0, 5, 5});
    EXPECT_TRUE(dw->ib_lbtdown);
    dw->triggerEvent("ue_mousemove", {0, 6, 6});
    EXPECT_EQ(vt::Control::draggedObject(), dw.get());
    dw->triggerEvent("ue_lbuttonup", {0, 6, 6});
    EXPECT_FALSE(dw->ib_lbtdown);
    // draggedObject is static, so the drag is cancelled here rather than left standing for later
    // tests.
    EXPECT_EQ(dw->drag(vt::DragMode::Cancel), 1);
    EXPECT_EQ(vt::Control::draggedObject(), nullptr);
}

}  // namespace

namespace {

// ---- Enter, Down and Up as focus moves ----

// A window with a grid of two rows and an edit after it in the tab order.
template <class Grid>
class w_entry : public vt::Window {
  public:
    Grid* dw_1;
    vt::SingleLineEdit* sle_1;
    w_entry() {
        setClassName("w_entry");
        resize(2000, 900);
        dw_1 = add<Grid>("dw_1", {10, 10, 1500, 600});
        sle_1 = add<vt::SingleLineEdit>("sle_1", {10, 700, 600, 88});
        dw_1->setDataObject("d_gw_grid");
        for (int i = 0; i < 2; ++i) dw_1->insertRow(0);
        on("open", [this](vt::Args&) { dw_1->modify("datawindow.readonly=no"); });
    }
};

template <class Grid>
class EnterMoves : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_groundwork();
        vt::dw::registerDataObject("groundwork_test", "d_gw_grid", kGrid);
        vt::registerClass<w_entry<Grid>>("w_entry");
        w = vt::Open("w_entry").as<w_entry<Grid>>();
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
        w->dw_1->setRow(1);
        w->dw_1->setColumn("c1");
        w->dw_1->setFocus();
    }
    // A key on whatever has the focus, then the posted work.
    void press(Qt::Key key) {
        // The key goes to the widget that has the focus at that moment, so a walk can go on after
        // the focus has left the grid.
        QTest::keyClick(QApplication::focusWidget(), key);
        vt::test::drain();
    }
    std::string at() {
        // The edit is asked first because the grid has a current row and column even without the
        // focus.
        if (w->sle_1->hasFocus()) return "sle_1";
        return std::to_string(w->dw_1->getRow()) + ":" + w->dw_1->getColumnName();
    }
    w_entry<Grid>* w = nullptr;
};

using WorkingDwEnter = EnterMoves<u_dw>;
using BaseDwKeys = EnterMoves<u_dw_base>;

TEST_F(WorkingDwEnter, EnterWalksTheTabOrderThenTheRowsThenTheNextControl) {
    w->dw_1->uf_setenterstatus(false, false);
    std::vector<std::string> path;
    // Column x has tab 0 and is skipped, which leaves four stops in each of the two rows. From
    // 1:c1 three presses finish row 1, four walk row 2 and the eighth leaves for sle_1. Unlike in
    // the base control below, Enter also leaves the multi-line m.
    for (int i = 0; i < 8; ++i) {
        press(Qt::Key_Return);
        path.push_back(at());
    }
    EXPECT_EQ(path,
              (std::vector<std::string>{"1:c10", "1:c2", "1:m", "2:c1", "2:c10", "2:c2", "2:m", "sle_1"}));
}

TEST_F(BaseDwKeys, EnterAndDownMoveLikeTabOutsideMultiLineColumnsUpGoesBackOneTabPosition) {
    press(Qt::Key_Return);
    EXPECT_EQ(at(), "1:c10");
    press(Qt::Key_Down);
    EXPECT_EQ(at(), "1:c2");
    press(Qt::Key_Down);
    EXPECT_EQ(at(), "1:m");
    press(Qt::Key_Return);
    EXPECT_EQ(at(), "1:m") << "Enter stays the column's own in a multi-line column";
    w->dw_1->setRow(2);
    w->dw_1->setColumn("c2");
    press(Qt::Key_Up);
    EXPECT_EQ(at(), "1:c10") << "tab 30 -> tab 20, then the Up arrow's own move";
    // Column c1 has tab 10, and 10 - 10 = 0 is not a tab position, so x with its 0 is not entered.
    // Row 1 has no row above it either, so the position stays.
    w->dw_1->setColumn("c1");
    press(Qt::Key_Up);
    EXPECT_EQ(at(), "1:c1") << "no column ten tab positions earlier";
}

TEST(FocusMove, OutsideADataWindowTheWindowsNextAndPreviousControl) {
    // Other tests register w_entry for other grid types under the same name, so the registry is
    // emptied before this type goes in. No fixture does the set-up here, hence the explicit
    // dialogs and the closing at the end.
    vt::classes().clear();
    auto* scripted = &vt::test::scriptDialogs();
    vt::registerClass<w_entry<vt::DataWindow>>("w_entry");
    vt::dw::registerDataObject("groundwork_test", "d_gw_grid", kGrid);
    auto* w = vt::Open("w_entry").as<w_entry<vt::DataWindow>>();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    w->sle_1->setFocus();
    EXPECT_EQ(vt::moveFocusOn(*w->sle_1, true), 1);
    EXPECT_TRUE(w->dw_1->hasFocus());
    w->dw_1->reset();
    EXPECT_EQ(vt::moveFocusOn(*w->dw_1), 1) << "no row: the next control";
    EXPECT_TRUE(w->sle_1->hasFocus());
    vt::closeAllWindows();
    vt::test::drain();
    vt::test::endDialogs(*scripted);
}

}  // namespace
