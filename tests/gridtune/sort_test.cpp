// The sort dialog: the keys it offers, the current sort read into the chosen list, moving keys both ways,
// and confirming (group bands hidden, target sorted, sort text returned) or refusing.
#include <gtest/gtest.h>

#include <QTest>

#include "clerk_keys.h"
#include "fixture.h"
#include "w_set_dwsort.h"

namespace {

using vt::Value;

// "COLNAME sort" per row; with `ord`, "ord:COLNAME sort".
std::vector<std::string> keys(vt::DataWindow* list, bool ord = false) {
    // Rows count from 1 and are read in list order, so an expectation checks the order of the keys
    // as well as their content.
    std::vector<std::string> rows;
    for (long r = 1; r <= list->rowCount(); ++r)
        rows.push_back((ord ? list->getItem(r, "ord").toString() + ":" : std::string()) +
                       list->getItem(r, "colname").toString() + " " + list->getItem(r, "sort").toString());
    return rows;
}

// Fires a list's clicked (or double-clicked) event with `row`, as a click there passes it: a real
// double-click's first click changes the selection too, and these tests take the two events apart.
void click(vt::DataWindow* list, long row, const char* event = "clicked") {
    list->triggerEvent(event, {0, 0, row, list->dwObject("coltext")});
}

// Two rows share the name a, so a second key decides between them: "name A, amount D" must give
// a3.00, a2.00, b1.00.
class SortDialog : public gt_test::GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        addRow("b", "1.00", 1, "x");
        addRow("a", "2.00", 2, "y");
        addRow("a", "3.00", 3, "x");
    }
    // Name and amount of each row in the target's present order, with a space after the last one
    // too: "b1.00 a2.00 a3.00 " as inserted.
    std::string names() {
        std::string s;
        for (long r = 1; r <= target.rowCount(); ++r)
            s += target.getItem(r, "name").toString() + target.getItem(r, "amount").toString() + " ";
        return s;
    }
};

// One running number covers all offered keys: NAME 1, AMOUNT 2, QTY 3, C_DOUBLE 4. The current
// sort takes 1 and 2 into the chosen list with their own directions; 3 and 4 stay available and
// start with D.
TEST_F(SortDialog, OffersDetailColumnsThenComputedFieldsAndReadsTheCurrentSort) {
    target.setSort("name A, amount D");
    // The action is set up first because OpenWithParm returns only once the dialog has closed; the
    // lambda runs in between and has to end by closing it.
    whenOpen<w_set_dwsort>("w_set_dwsort", [](w_set_dwsort& w) {
        EXPECT_EQ(keys(w.dw_all, true), (std::vector<std::string>{"3:QTY D", "4:C_DOUBLE D"}))
            << "price (one letter), note (no header) and kind (a group header column) are not offered";
        EXPECT_EQ(keys(w.dw_sel, true), (std::vector<std::string>{"1:NAME A", "2:AMOUNT D"}));
        vt::test::clickButton(w.uob_ok);
    });
    vt::OpenWithParm("w_set_dwsort", &target);
    EXPECT_FALSE(vt::isOpen("w_set_dwsort"));
    // The result travels back in the global message: upper-case names joined by a comma without a
    // space, whatever spelling the target's sort had.
    EXPECT_EQ(vt::message().stringParm, "NAME A,AMOUNT D");
    EXPECT_EQ(names(), "a3.00 a2.00 b1.00 ");
    // Group 1 has a 40 high trailer, so its header and trailer both go to 0. Group 2 already has a
    // trailer of 0, which ends the hiding, and its header keeps 50.
    EXPECT_EQ(target.describe("datawindow.header.1.height datawindow.trailer.1.height "
                              "datawindow.header.2.height datawindow.trailer.2.height"),
              "0\n0\n50\n0")
        << "group bands hidden up to the first group whose trailer is 0 high";
}

// "#2" is a column number and not a name, note has no header text and price has a one-letter one,
// so these three keys go. Of the two qty keys the first, D, wins over the later A.
TEST_F(SortDialog, KeysThatNameNoOfferedColumnAreDroppedAndARepeatedKeyKeepsItsFirstDirection) {
    target.setSort("#2 A, note D, qty D, price A, qty A");
    whenOpen<w_set_dwsort>("w_set_dwsort", [](w_set_dwsort& w) {
        EXPECT_EQ(keys(w.dw_sel), (std::vector<std::string>{"QTY D"}));
        vt::test::clickButton(w.uob_ok);
    });
    vt::OpenWithParm("w_set_dwsort", &target);
    EXPECT_EQ(vt::message().stringParm, "QTY D");
    EXPECT_EQ(names(), "a3.00 a2.00 b1.00 ");
}

// One dialog is carried through all the steps, so each expectation builds on the lists the step
// before left. QTY starts out chosen because the target is sorted by it.
TEST_F(SortDialog, TheListsClickedEventsMoveKeysBothWaysAndTheyComeBackToTheirFirstPlace) {
    target.setSort("qty A");
    whenOpen<w_set_dwsort>("w_set_dwsort", [](w_set_dwsort& w) {
        EXPECT_EQ(keys(w.dw_all, true), (std::vector<std::string>{"1:NAME D", "2:AMOUNT D", "4:C_DOUBLE D"}));
        vt::test::clickButton(w.uob_add);
        EXPECT_EQ(w.dw_sel->rowCount(), 1) << "nothing selected: nothing moves";

        click(w.dw_all, 1);
        click(w.dw_all, 3);
        click(w.dw_all, 3);  // a second click deselects
        click(w.dw_all, 2);
        // Row 3 was clicked twice and is deselected again, so only NAME and AMOUNT move, behind
        // the QTY that was there already.
        vt::test::clickButton(w.uob_add);
        EXPECT_EQ(keys(w.dw_sel), (std::vector<std::string>{"QTY A", "NAME D", "AMOUNT D"}))
            << "added keys keep their order and start descending";
        EXPECT_EQ(keys(w.dw_all), (std::vector<std::string>{"C_DOUBLE D"}));
        // The row that stays must carry no selection over, or the next add would take it along.
        EXPECT_EQ(w.dw_all->getSelectedRow(0), 0);

        vt::test::setValueDirectly(w.dw_sel, 3, "sort",
                                   Value("A"));  // the direction box cleared, not picking the row
        click(w.dw_sel, 1);
        click(w.dw_sel, 3);
        // Rows 1 and 3 are QTY and AMOUNT. The available list is ordered by ord, so AMOUNT with 2
        // lands before QTY with 3, although QTY came first among the chosen keys.
        vt::test::clickButton(w.uob_del);
        EXPECT_EQ(keys(w.dw_all, true), (std::vector<std::string>{"2:AMOUNT A", "3:QTY A", "4:C_DOUBLE D"}))
            << "removed keys return to their first-built place with their direction";
        EXPECT_EQ(keys(w.dw_sel), (std::vector<std::string>{"NAME D"}));

        // The event moves a row only if it is selected by then. In real use the first click of the
        // double-click sees to that; here the event is fired without it.
        click(w.dw_all, 3, "doubleclicked");
        EXPECT_EQ(w.dw_sel->rowCount(), 1) << "a double-click on an unselected row does nothing";
        click(w.dw_all, 3);
        click(w.dw_all, 3, "doubleclicked");
        EXPECT_EQ(keys(w.dw_sel), (std::vector<std::string>{"NAME D", "C_DOUBLE D"}));
        click(w.dw_sel, 1);
        click(w.dw_sel, 1, "doubleclicked");
        EXPECT_EQ(keys(w.dw_all, true), (std::vector<std::string>{"1:NAME D", "2:AMOUNT A", "3:QTY A"}));

        vt::test::setValueDirectly(w.dw_sel, 1, "sort", Value());  // no click leaves the box without either
        // After the last double-click C_DOUBLE is the only chosen key, at row 1. A null direction
        // gives A, although keys start with D when they are offered.
        EXPECT_EQ(w.sortText(), "C_DOUBLE A") << "a missing direction is written ascending";
        vt::test::clickButton(w.uob_cancel);
    });
    vt::message().clear();
    vt::OpenWithParm("w_set_dwsort", &target);
    EXPECT_FALSE(vt::isOpen("w_set_dwsort"));
    EXPECT_EQ(target.describe("datawindow.table.sort"), "qty A") << "cancel leaves the target as it was";
    EXPECT_EQ(target.describe("datawindow.header.1.height"), "60");
}

// Real mouse events are used here, so the selection toggle and the double-click act in their true
// order. The target has no sort, so all four keys are available, NAME is row 1, and three stay
// after the move.
TEST_F(SortDialog, ADoubleClickWithTheMouseMovesTheRowItSelects) {
    whenOpen<w_set_dwsort>("w_set_dwsort", [](w_set_dwsort& w) {
        QWidget* canvas = w.dw_all->canvas();
        // The first heading and the first row: the header is 76 units high, a row 72.
        const QPoint row1(30, vt::unitsToPixelsY(76 + 36));
        // A double-click as the window system delivers it: a click, then the double-click.
        auto doubleClick = [canvas, row1] {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, row1);
            QTest::mouseDClick(canvas, Qt::LeftButton, {}, row1);
        };
        doubleClick();
        EXPECT_EQ(keys(w.dw_sel), (std::vector<std::string>{"NAME D"}));
        EXPECT_EQ(w.dw_all->rowCount(), 3);
        // AMOUNT has moved up under the pointer. This click selects it, the first click of the
        // double-click deselects it, and the double-click event then finds no selected row to
        // move.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, row1);
        doubleClick();
        EXPECT_EQ(w.dw_sel->rowCount(), 1) << "a double-click on a selected row deselects it and leaves it";
        EXPECT_FALSE(w.dw_all->isSelected(1));
        vt::Close(&w);
    });
    vt::OpenWithParm("w_set_dwsort", &target);
}

TEST_F(SortDialog, ConfirmingWithoutKeysIsRefusedAndTheDialogStaysOpen) {
    whenOpen<w_set_dwsort>("w_set_dwsort", [this](w_set_dwsort& w) {
        EXPECT_EQ(w.dw_sel->rowCount(), 0) << "no current sort: nothing chosen";
        // The answer is queued before the press, because the box is shown and answered while the
        // press is handled.
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.uob_ok);
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "提示");
        EXPECT_EQ(dialogs_->shown()[0].text, "您没有选中任何排序的项目，不能进行报表排序!");
        EXPECT_EQ(dialogs_->shown()[0].icon, vt::MsgIcon::Exclamation);
        EXPECT_TRUE(w.isOpen());
        // The refusal comes before the group bands are hidden: the header of group 1 still has its
        // 60.
        EXPECT_EQ(target.describe("datawindow.header.1.height"), "60");
        vt::Close(&w);
    });
    vt::OpenWithParm("w_set_dwsort", &target);
}

// No action is set up with whenOpen: the dialog closes itself while opening, so OpenWithParm
// returns unaided. A wrong object and a null parameter share one message.
TEST_F(SortDialog, AnEmptyTargetOrAWrongParameterClosesAfterItsMessage) {
    struct Case {
        const char* name;
        vt::Object* parm;
        const char* title;
        const char* text;
        vt::MsgIcon icon;
    };
    // Has the full grid layout but no rows, so the missing data is the only reason for its
    // refusal.
    vt::DataWindow empty;
    empty.create(gt_test::kGrid);
    vt::CheckBox notADataWindow;
    for (const Case& c :
         {Case{"no_rows", &empty, "提示信息", "这个表格没有数据，不能进行排序!", vt::MsgIcon::Information},
          Case{"not_a_data_window", &notADataWindow, "系统错误", "参数传递错误!", vt::MsgIcon::StopSign},
          Case{"no_parameter", nullptr, "系统错误", "参数传递错误!", vt::MsgIcon::StopSign}}) {
        // The dialog service is shared by the cases; without clearing it, the count of one box
        // would hold only for the first.
        dialogs_->clear();
        dialogs_->answerMessageBox(1);
        vt::OpenWithParm("w_set_dwsort", c.parm);
        EXPECT_FALSE(vt::isOpen("w_set_dwsort")) << c.name;
        ASSERT_EQ(dialogs_->shown().size(), 1u) << c.name;
        EXPECT_EQ(dialogs_->shown()[0].title, c.title) << c.name;
        EXPECT_EQ(dialogs_->shown()[0].text, c.text) << c.name;
        EXPECT_EQ(dialogs_->shown()[0].icon, c.icon) << c.name;
    }
}

}  // namespace

namespace {

// Esc right after the dialog opens, wherever the set-up left the focus, closes it without sorting.
TEST_F(SortDialog, EscRightAfterOpeningClosesWithoutSorting) {
    target.setSort("qty A");
    bool open = true;
    whenOpen<w_set_dwsort>("w_set_dwsort", [&open](w_set_dwsort& w) {
        // Esc may destroy the window, so w must not be touched afterwards until this reference
        // says that it still exists.
        vt::Ref<w_set_dwsort> alive(&w);
        vt::test::activate(w);
        vt::test::pressEsc();
        open = alive && alive->isOpen();
        // A dialog that ignored Esc is closed here so that OpenWithParm returns and the failure
        // shows in the expectation below instead of the time guard.
        if (open) vt::Close(&w);
    });
    vt::OpenWithParm("w_set_dwsort", &target);
    EXPECT_FALSE(open);
    EXPECT_EQ(names(), "b1.00 a2.00 a3.00 ");
}

}  // namespace
