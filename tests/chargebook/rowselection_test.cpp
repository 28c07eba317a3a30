// Row selection on the finders' grid: the three styles, the deferred clicks, the keyboard and the
// read-back of the selected rows.
#include "clerk_keys.h"
#include "grid_fixture.h"

namespace {

using chargebook_test::GridFixture;

class RowSelection : public GridFixture {
  protected:
    // The ten rows hold the same values because only row numbers matter here. No style is set, so
    // tests begin with single selection unless they choose another.
    void SetUp() override {
        GridFixture::SetUp();
        for (int i = 1; i <= 10; ++i) addRows({{"辽A", "某", "1", "01"}});
        ASSERT_EQ(dw->of_setrowselect(true), 1);
        s = dw->inv_wfc_rowselect.get();
    }
    // getSelectedRow(r) finds the next selected row after r and gives 0 when there is none, so the
    // walk starts at 0. Rows 2 and 6 read as "2 6 ", no selection as "".
    std::string selected() const {
        std::string out;
        for (long r = dw->getSelectedRow(0); r > 0; r = dw->getSelectedRow(r)) out += std::to_string(r) + " ";
        return out;
    }
    int click(long row) { return s->wfc_clicked(0, 0, row, object("chepai")); }
    // The grid owns the service; this pointer is good only while row selection stays switched on.
    wfc_n_cst_dwsrv_rowselection* s = nullptr;
};

TEST_F(RowSelection, SingleFollowsTheClickAndRowZeroIsRefused) {
    EXPECT_EQ(click(5), 1);
    EXPECT_EQ(click(9), 1);
    EXPECT_EQ(selected(), "9 ");
    EXPECT_EQ(dw->getRow(), 9);
    EXPECT_EQ(click(0), -1) << "header, footer or empty area";
    EXPECT_EQ(s->wfc_clicked(0, 0, 3, nullptr), -1);
    EXPECT_EQ(selected(), "9 ");
}

TEST_F(RowSelection, TheGridForwardsItsClickToTheService) {
    vt::test::clickCell(dw, 4, "chepai");
    EXPECT_EQ(selected(), "4 ");
}

// The second click on row 4 takes its selection away but leaves it the current row, so the two
// states are checked apart.
TEST_F(RowSelection, MultipleTogglesTheClickedRow) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::multiple);
    click(4);
    EXPECT_EQ(dw->getRow(), 4);
    click(4);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(dw->getRow(), 4);
    click(2);
    click(6);
    EXPECT_EQ(selected(), "2 6 ");
}

// The arguments after the row are Ctrl and Shift. A plain click on 3 sets the anchor, and Shift on
// 7 takes 3 to 7.
TEST_F(RowSelection, ExtendedRangesFollowTheAnchor) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::extended);
    s->of_rowselectext(3, false, false);
    s->of_rowselectext(7, false, true);
    EXPECT_EQ(selected(), "3 4 5 6 7 ");
    // Ctrl switches row 5 off and still moves the anchor there, so the next Shift on row 2
    // replaces the selection with 2 to 5.
    s->of_rowselectext(5, true, false);
    EXPECT_EQ(selected(), "3 4 6 7 ");
    EXPECT_EQ(s->il_anchorrow, 5);
    s->of_rowselectext(2, false, true);
    EXPECT_EQ(selected(), "2 3 4 5 ");
    // Ctrl and Shift together add the range 5 to 8 to the rows already selected instead of
    // replacing them.
    s->of_rowselectext(8, true, true);
    EXPECT_EQ(selected(), "2 3 4 5 6 7 8 ");
    EXPECT_EQ(dw->getRow(), 8);
}

// A Shift-click never sets the anchor. It stays 0 after row 4, so row 8 is again selected alone
// and no range 4 to 8 appears.
TEST_F(RowSelection, ShiftWithoutAnAnchorSelectsOnlyItsRow) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::extended);
    s->of_rowselectext(4, false, true);
    s->of_rowselectext(8, false, true);
    EXPECT_EQ(selected(), "8 ");
    EXPECT_EQ(s->il_anchorrow, 0);
}

// The service remembers the pressed button from wfc_lbuttondown, so each deferred click needs the
// order button down, select, button up. Without the button down, as in the first two calls, the
// selection changes at once.
TEST_F(RowSelection, PressedButtonsDeferUntilTheyComeUp) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::extended);
    s->of_rowselectext(2, false, false);
    s->of_rowselectext(5, true, false);
    EXPECT_EQ(selected(), "2 5 ");
    // A plain left click on a selected row waits for the release, then selects that row alone.
    s->wfc_lbuttondown(1, 0, 0);
    s->of_rowselectext(5, false, false);
    EXPECT_EQ(selected(), "2 5 ");
    s->wfc_lbuttonup(0, 0, 0);
    EXPECT_EQ(selected(), "5 ");
    // A Ctrl-click with a button down toggles only on the release.
    s->wfc_lbuttondown(1, 0, 0);
    s->of_rowselectext(7, true, false);
    EXPECT_EQ(selected(), "5 ");
    s->wfc_lbuttonup(0, 0, 0);
    EXPECT_EQ(selected(), "5 7 ");
}

TEST_F(RowSelection, RightPressKeepsASelectionAndPicksAnUnselectedRow) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::extended);
    s->of_rowselectext(2, false, false);
    s->of_rowselectext(4, true, false);
    s->wfc_rbuttondown(0, 0, 4, object("chepai"));
    EXPECT_EQ(selected(), "2 4 ");
    s->wfc_rbuttonup(0, 0, 4, object("chepai"));
    // Row 6 is not selected, so the right press replaces the selection 2 and 4 with it; a press on
    // the selected row 4 had kept both.
    s->wfc_rbuttondown(0, 0, 6, object("chepai"));
    EXPECT_EQ(selected(), "6 ");
}

TEST_F(RowSelection, KeyboardMovesSelectUnlessClickedOrADeletion) {
    s->wfc_rowfocuschanged(1);
    EXPECT_EQ(selected(), "1 ");
    s->wfc_rowfocuschanged(3);
    EXPECT_EQ(selected(), "3 ");
    click(6);
    // Row 0 stands for all rows. Clearing them makes it visible if the focus event were to select
    // the clicked row 6 again.
    dw->selectRow(0, false);
    s->wfc_rowfocuschanged(6);
    EXPECT_EQ(selected(), "") << "the row just clicked is not selected again";
    // The count falls from 10 to 9 and the focus goes from row 6 to 5; the service takes this pair
    // of changes as a deletion and selects nothing.
    dw->deleteRow(6);
    s->wfc_rowfocuschanged(5);
    EXPECT_EQ(selected(), "") << "one row fewer and the focus one row up: a deletion";
    s->of_setkeyboard(false);
    s->wfc_rowfocuschanged(2);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(s->il_prevrow, 2) << "the focus history still follows";
    EXPECT_EQ(s->of_setkeyboard(std::nullopt), -1);
}

TEST_F(RowSelection, KeyboardExtendedRules) {
    s->of_setstyle(wfc_n_cst_dwsrv_rowselection::extended);
    EXPECT_EQ(s->of_keybrowselect(3), -1) << "extended keyboard selection is of_keybrowselectext";
    s->of_keybrowselectext(3, false, false);
    // The Ctrl-click adds row 9 to row 3 and moves the anchor to 9.
    s->of_rowselectext(9, true, false);
    // The range runs from the anchor 9 back to 5, and row 3 is dropped. With the mouse the same
    // keys would keep it, as of_rowselectext adds to the selection.
    s->of_keybrowselectext(5, true, true);
    EXPECT_EQ(selected(), "5 6 7 8 9 ") << "Ctrl+Shift clears before the range";
    s->of_keybrowselectext(2, true, false);
    EXPECT_EQ(selected(), "5 6 7 8 9 ");
    EXPECT_EQ(dw->getRow(), 2) << "Ctrl alone only moves the current row";
}

TEST_F(RowSelection, SelectedRowsAreReadBackWithoutClearingTheArray) {
    // The 99s mark entries the service has not written. Two selected rows overwrite the first two
    // and leave the third, so callers must go by the returned count, not by the size of the array.
    std::vector<long> rows{99, 99, 99};
    EXPECT_EQ(s->of_selectedcount(rows), 0);
    EXPECT_EQ(rows, (std::vector<long>{99, 99, 99}));
    dw->selectRow(2, true);
    dw->selectRow(6, true);
    EXPECT_EQ(s->of_selectedcount(rows), 2);
    EXPECT_EQ(rows, (std::vector<long>{2, 6, 99}));
    s->of_invertselection();
    EXPECT_EQ(selected(), "1 3 4 5 7 8 9 10 ");
}

TEST_F(RowSelection, StylesOutsideTheThreeAreRefused) {
    EXPECT_EQ(s->of_setstyle(3), -1);
    EXPECT_EQ(s->of_setstyle(std::nullopt), -1);
    EXPECT_EQ(s->of_getstyle(), wfc_n_cst_dwsrv_rowselection::single);
    EXPECT_EQ(s->of_setstyle(2), 1);
    EXPECT_EQ(s->of_getstyle(), 2);
}

}  // namespace
