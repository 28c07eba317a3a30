// The column visibility list and dialog: which objects are listed and how, ticks applied at once or left to
// the dialog, and the dialog's OK, Cancel and refusals.
#include <gtest/gtest.h>

#include <QTest>

#include "clerk_keys.h"
#include "fixture.h"
#include "u_set_dwcol_visible.h"
#include "w_set_dwcolumn.h"

namespace {

using vt::Value;

// "colname coltext checked" per row.
std::vector<std::string> listed(vt::DataWindow& list) {
    // Rows are numbered from 1, so the loop includes rowCount() itself; an empty list gives an
    // empty vector.
    std::vector<std::string> rows;
    for (long r = 1; r <= list.rowCount(); ++r)
        rows.push_back(list.getItem(r, "colname").toString() + " " + list.getItem(r, "coltext").toString() +
                       " " + list.getItem(r, "checked").toString());
    return rows;
}

// Tests the list on its own, without the dialog, against the target grid of the base fixture.
class ColumnList : public gt_test::GridFixture {
  protected:
    // Does by hand the two halves of a user's edit: the value is stored in the row, then the event
    // tells the list about it. Only the event can reach the target.
    void tick(long row, const char* value) {
        list.setItem(row, "checked", Value(value));
        list.triggerEvent("itemchanged", {row, list.dwObject("checked"), Value(value)});
    }
    u_set_dwcol_visible list;
};

TEST_F(ColumnList, ListsColumnsThenComputedFieldsWithAHeaderOfTwoBytesOrMore) {
    // Has to come before of_settargetdw, which reads the visibility when it fills the list; amount
    // is then listed with N.
    target.modify("amount.visible='0'");
    list.of_settargetdw(&target);
    EXPECT_EQ(listed(list), (std::vector<std::string>{
                                "name 姓名 Y", "amount 金额: N",
                                "qty 数 N",  // one Chinese character is enough; an expression is not "1"
                                "kind 类别 Y",
                                "C_DOUBLE 双倍 Y",  // computed fields by their upper-case names
                            }))
        << "price (header of one letter), note (no header) and c_total (no header) are left out";

    // Differs from the bare grid below: a target with no columns at all is ignored and the five
    // rows stay, while one that has a column but no header text does empty the list.
    vt::DataWindow empty;
    list.of_settargetdw(&empty);
    EXPECT_EQ(list.rowCount(), 5) << "a target without columns leaves the list as it was";

    vt::DataWindow bare;
    ASSERT_EQ(bare.create("release 6;\ndatawindow(units=0 processing=1 )\ndetail(height=72 )\n"
                          "table(column=(type=char(10) name=a dbname=\"a\" ) )\n"
                          "column(band=detail id=1 name=a x=\"0\" y=\"0\" height=\"60\" width=\"100\" )\n"),
              1);
    list.of_settargetdw(&bare);
    EXPECT_EQ(list.rowCount(), 0) << "no header texts: an empty list";
}

TEST_F(ColumnList, ATicksItemChangedEventChangesTheTargetAtOnceUnlessSwitchedOff) {
    list.of_settargetdw(&target);
    tick(1, "N");
    EXPECT_EQ(target.describe("name.visible"), "0");
    // Row 5 is the computed field, listed as C_DOUBLE, yet the change reaches the object that
    // describe knows as c_double.
    tick(5, "N");
    EXPECT_EQ(target.describe("c_double.visible"), "0");
    tick(1, "Y");
    EXPECT_EQ(target.describe("name.visible"), "1");

    // Rows 0 and 6 are the nearest ones outside the five listed. They are sent as bare events, as
    // there is no such row to store a value in.
    list.triggerEvent("itemchanged", {0L, list.dwObject("checked"), Value("N")});
    list.triggerEvent("itemchanged", {6L, list.dwObject("checked"), Value("N")});
    EXPECT_EQ(target.describe("name.visible"), "1") << "rows outside the list change nothing";

    // From here on the event is no longer passed to the target; the tick lives only in the list's
    // own row.
    list.of_setmode(false);
    tick(1, "N");
    EXPECT_EQ(target.describe("name.visible"), "1");
    EXPECT_EQ(list.getItem(1, "checked").toString(), "N") << "the list keeps the tick";
}

class ColumnDialog : public gt_test::GridFixture {
  protected:
    // describe answers one line per property, in the order asked. A property with an expression
    // reads as its value, a tab and the expression, as qty does below. price is asked for although
    // it is not listed, to show that it is left alone.
    std::string visibility() {
        return target.describe(
            "name.visible amount.visible qty.visible price.visible kind.visible c_double.visible");
    }
};

TEST_F(ColumnDialog, OkChangesOnlyTheTicksTheUserChanged) {
    // Compared as a whole, so a plain 0 or 1 written over qty's expression would show up even if
    // qty looked the same on screen.
    const std::string before = visibility();
    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [](w_set_dwcolumn& w) {
        EXPECT_EQ(w.dw_col->rowCount(), 5);
        // One unticked row is enough to clear the box that stands for all rows.
        EXPECT_FALSE(w.cbx_1->checked()) << "qty is listed unticked";
        vt::test::clickButton(w.uo_ok);
    });
    vt::OpenWithParm("w_set_dwcolumn", &target);
    EXPECT_FALSE(vt::isOpen("w_set_dwcolumn"));
    EXPECT_EQ(visibility(), before) << "OK without a change keeps qty's visibility expression";

    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [](w_set_dwcolumn& w) {
        // The box starts cleared because of qty, so the first click ticks and the second unticks.
        // qty goes N, Y, N and ends as it began, so OK skips it; name goes Y, Y, N and is hidden.
        vt::test::clickButton(w.cbx_1);  // ticks every row
        EXPECT_TRUE(w.cbx_1->checked());
        vt::test::clickButton(w.cbx_1);  // unticks every row
        vt::test::clickButton(w.uo_ok);
    });
    vt::OpenWithParm("w_set_dwcolumn", &target);
    EXPECT_EQ(visibility(), "0\n0\n1\tif(qty > 100, 0, 1)\n1\n0\n0")
        << "every ticked object hidden; qty was unticked already and keeps its expression; price is not "
           "listed";

    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [](w_set_dwcolumn& w) {
        // The dialog opens on what the last OK left, every row unticked. These clicks tick qty
        // (row 3) and name (row 1), and qty's expression gives way to a plain 1.
        vt::test::clickCell(w.dw_col, 3, "checked");
        vt::test::clickCell(w.dw_col, 1, "checked");
        vt::test::clickButton(w.uo_ok);
    });
    vt::OpenWithParm("w_set_dwcolumn", &target);
    EXPECT_EQ(visibility(), "1\n0\n1\n1\n0\n0") << "ticking qty makes it visible for good";
}

TEST_F(ColumnDialog, CancelChangesNothingAndTheBoxFollowsTheList) {
    // Replaces qty's expression, so that all five rows, and with them the box, start ticked.
    target.modify("qty.visible='1'");
    const std::string before = visibility();
    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [](w_set_dwcolumn& w) {
        EXPECT_TRUE(w.cbx_1->checked()) << "every row ticked";
        vt::test::clickBelowRows(w.dw_col);
        EXPECT_TRUE(w.cbx_1->checked()) << "a click below the rows does nothing";
        // This click lands on the caption, not on the tick: it selects the row and clears the box,
        // although every row is still ticked.
        vt::test::clickCell(w.dw_col, 2, "coltext");
        EXPECT_FALSE(w.cbx_1->checked());
        EXPECT_TRUE(w.dw_col->isSelected(2));
        EXPECT_EQ(w.dw_col->getItem(2, "checked").toString(), "Y") << "the click changes no row";
        // Gives Cancel a pending change to throw away; without it the comparison at the end would
        // prove nothing.
        vt::test::clickCell(w.dw_col, 1, "checked");  // cleared
        vt::test::clickButton(w.uo_cancel);
    });
    vt::OpenWithParm("w_set_dwcolumn", &target);
    EXPECT_FALSE(vt::isOpen("w_set_dwcolumn"));
    EXPECT_EQ(visibility(), before);
}

TEST_F(ColumnDialog, ClickingARowsBoxTicksItInTheListOnly) {
    // Captures this because the target is checked while the dialog is still open, to tell a change
    // made by the click from one made by OK.
    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [this](w_set_dwcolumn& w) {
        // The box of the first row: 9 units in, the row 72 units high below a header of none.
        QTest::mouseClick(w.dw_col->canvas(), Qt::LeftButton, {},
                          QPoint(vt::unitsToPixelsX(60), vt::unitsToPixelsY(36)));
        EXPECT_EQ(w.dw_col->getItem(1, "checked").toString(), "N");
        EXPECT_TRUE(w.dw_col->isSelected(1));
        EXPECT_EQ(target.describe("name.visible"), "1") << "nothing reaches the target before OK";
        vt::test::clickButton(w.uo_ok);
    });
    vt::OpenWithParm("w_set_dwcolumn", &target);
    EXPECT_EQ(target.describe("name.visible"), "0");
}

TEST_F(ColumnDialog, AnythingButADataWindowControlIsRefused) {
    // Still a DataWindow, so the dialog accepts it and opens; it just has nothing to list.
    vt::DataWindow bare;
    bare.create(
        "release 6;\ndatawindow(units=0 processing=1 )\ndetail(height=72 )\n"
        "table(column=(type=char(10) name=a dbname=\"a\" ) )\n");
    whenOpen<w_set_dwcolumn>("w_set_dwcolumn", [](w_set_dwcolumn& w) {
        EXPECT_EQ(w.dw_col->rowCount(), 0);
        // "Every row is ticked" holds when there are no rows.
        EXPECT_TRUE(w.cbx_1->checked()) << "an empty list shows the box ticked";
        vt::test::clickButton(w.uo_ok);
    });
    vt::OpenWithParm("w_set_dwcolumn", &bare);
    EXPECT_FALSE(vt::isOpen("w_set_dwcolumn"));

    vt::CheckBox notADataWindow;
    // A control of another type and a null pointer must be refused alike. The casts give both
    // entries the one type that the braced list needs.
    for (vt::Object* parm : {static_cast<vt::Object*>(&notADataWindow), static_cast<vt::Object*>(nullptr)}) {
        // Queued first, because the message box appears while the window is being opened. No
        // whenOpen script is set here: the dialog has to close by itself.
        dialogs_->answerMessageBox(1);
        vt::OpenWithParm("w_set_dwcolumn", parm);
        EXPECT_FALSE(vt::isOpen("w_set_dwcolumn"));
        ASSERT_FALSE(dialogs_->shown().empty());
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "系统错误");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "参数传递错误！");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).icon, vt::MsgIcon::StopSign);
    }
}

}  // namespace
