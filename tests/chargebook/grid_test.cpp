// The finders' grid: its defaults and service switches, the header-click sort, alternate-row colours,
// the row-position text, the field focus, the double-click list and the service base.
#include "clerk_keys.h"
#include "grid_fixture.h"

namespace {

using chargebook_test::GridFixture;
using vt::test::drain;

// The plates go in as 002, 003, 001, so the inserted order differs from both the ascending and the
// descending one, and a sort in either direction shows.
class Grid : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        addRows(
            {{"辽A002", "王五", "2", "01"}, {"辽A003", "张三", "1", "02"}, {"辽A001", "李四", "3", "01"}});
        drain();
    }
    // Calls the sort service directly with row 0, as for a click outside the detail rows, so its
    // answer can be checked: 1 sorted, 0 not a matter for the sort, -1 refused.
    int headerClick(const char* name) { return dw->inv_wfc_sort->wfc_clicked(0, 0, 0, object(name)); }
};

TEST_F(Grid, StartsWithHeaderSortOnAndTheOtherServicesOff) {
    ASSERT_TRUE(dw->inv_wfc_sort);
    EXPECT_TRUE(dw->inv_wfc_sort->of_getusedisplay());
    EXPECT_TRUE(dw->inv_wfc_sort->of_getcolumnheader());
    EXPECT_EQ(dw->inv_wfc_sort->ii_source, wfc_n_cst_dwsrv::header);
    EXPECT_EQ(dw->inv_wfc_sort->idw_requestor.get(), dw);
    EXPECT_FALSE(dw->inv_wfc_rowselect || dw->inv_wfc_dropdownsearch || dw->inv_wfc_doubleclickedlist);
    // This grid belongs to no window, so the test fires its constructor event by hand before
    // looking at the transaction.
    wfc_u_dw fresh;
    fresh.triggerEvent("constructor");
    EXPECT_EQ(fresh.model().transaction(), &vt::sqlca()) << "bound to sqlca";
}

// The switches answer 1 for a change, 0 when the service already is in the wanted state and -1 for
// null, which leaves the state as it was.
TEST_F(Grid, SwitchesAnswerOneZeroOrMinusOne) {
    EXPECT_EQ(dw->of_setsort(true), 0) << "the constructor switched it on";
    EXPECT_EQ(dw->of_setsort(std::nullopt), -1);
    EXPECT_TRUE(dw->inv_wfc_sort);
    EXPECT_EQ(dw->of_setsort(false), 1);
    EXPECT_EQ(dw->of_setsort(false), 0);
    EXPECT_EQ(dw->of_setrowselect(true), 1);
    // The raw pointer is kept only to compare identity: a second switch-on must not replace the
    // service and lose its settings.
    wfc_n_cst_dwsrv_rowselection* first = dw->inv_wfc_rowselect.get();
    EXPECT_EQ(dw->of_setrowselect(true), 0);
    EXPECT_EQ(dw->inv_wfc_rowselect.get(), first) << "switching on twice keeps the first object";
    EXPECT_EQ(dw->of_setdoubleclickedlist(true), 1);
    EXPECT_EQ(dw->of_setdropdownsearch(true), 1);
    // The two are city and rk, the columns with a drop-down data window; kind has a plain
    // drop-down list and is not counted.
    EXPECT_EQ(dw->inv_wfc_dropdownsearch->istr_columns.size(), 2u) << "registered when switched on";
    EXPECT_EQ(dw->of_setdropdownsearch(true), 0);
    EXPECT_EQ(dw->inv_wfc_dropdownsearch->istr_columns.size(), 2u) << "not registered again";
    EXPECT_EQ(dw->of_setupdateable(std::nullopt), -1);
    EXPECT_EQ(dw->of_setupdateable(false), 1);
    EXPECT_FALSE(dw->ib_isupdateable);
}

// The direction turns only while the same header is clicked again: chepai goes A, D, A. A click on
// chezhu starts at A, and coming back to chepai starts at A once more instead of continuing with
// D.
TEST_F(Grid, HeaderClicksSortAscendingThenAlternate) {
    EXPECT_EQ(headerClick("chepai_t"), 1);
    EXPECT_EQ(column("chepai"), "辽A001 辽A002 辽A003 ");
    EXPECT_EQ(headerClick("chepai_t"), 1);
    EXPECT_EQ(column("chepai"), "辽A003 辽A002 辽A001 ");
    EXPECT_EQ(headerClick("chepai_t"), 1);
    EXPECT_EQ(column("chepai"), "辽A001 辽A002 辽A003 ");
    EXPECT_EQ(headerClick("chezhu_t"), 1);
    EXPECT_EQ(dw->inv_wfc_sort->is_sortorder, " A") << "another header starts ascending";
    EXPECT_EQ(headerClick("chepai_t"), 1);
    EXPECT_EQ(dw->inv_wfc_sort->is_sortorder, " A");
}

// With the display switch on, the sort expression wraps the coded column in LookUpDisplay, so rows
// follow the shown text instead of the codes 1, 2, 3.
TEST_F(Grid, CodedColumnsSortByTheirShownText) {
    EXPECT_EQ(headerClick("kind_t"), 1);
    EXPECT_EQ(dw->describe("DataWindow.Table.Sort"), "LookUpDisplay(kind) A");
    // Changing the switch does not restart the direction: the next click is the second one on
    // kind, hence "kind D" with the bare column.
    dw->inv_wfc_sort->of_setusedisplay(false);
    EXPECT_EQ(headerClick("kind_t"), 1);
    EXPECT_EQ(dw->describe("DataWindow.Table.Sort"), "kind D");
}

// The first click leaves chepai ascending as a known state, and every refused or ignored click
// after it must leave that column and order in place.
TEST_F(Grid, ClicksThatAreNoHeaderSortChangeNothing) {
    headerClick("chepai_t");
    EXPECT_EQ(headerClick("biaoti"), -1) << "a header object not named <column>_t";
    EXPECT_EQ(dw->inv_wfc_sort->wfc_clicked(0, 0, 1, object("chezhu")), 0) << "a detail row";
    EXPECT_EQ(dw->inv_wfc_sort->wfc_clicked(0, 0, 0, object("")), 0) << "no object under the pointer";
    EXPECT_EQ(dw->inv_wfc_sort->wfc_clicked(0, 0, 0, nullptr), -1);
    EXPECT_EQ(dw->inv_wfc_sort->is_sortcolumn, "chepai");
    EXPECT_EQ(dw->inv_wfc_sort->is_sortorder, " A");
    // With header sorting off, even a properly named header text is ignored with 0, not refused
    // with -1.
    dw->inv_wfc_sort->of_setcolumnheader(false);
    EXPECT_EQ(headerClick("chezhu_t"), 0);
    EXPECT_EQ(dw->inv_wfc_sort->of_setcolumnheader(std::nullopt), -1);
}

TEST_F(Grid, AClickOnTheHeaderSortsAndARowClickSelectsNothing) {
    // Mouse positions are pixels while the layout is in units. The point 100, 30 lies in chepai_t,
    // within the 80 units of the header band.
    const QPoint header(vt::unitsToPixelsX(100), vt::unitsToPixelsY(30));
    QTest::mouseClick(dw->canvas(), Qt::LeftButton, {}, header);
    drain();
    EXPECT_EQ(column("chepai"), "辽A001 辽A002 辽A003 ");
    // A y of 120 is 40 units below the header, so the click lands in the first detail row. Row
    // selection is off by default and nothing gets selected.
    QTest::mouseClick(dw->canvas(), Qt::LeftButton, {},
                      QPoint(vt::unitsToPixelsX(100), vt::unitsToPixelsY(120)));
    drain();
    EXPECT_EQ(dw->getSelectedRow(0), 0);
}

// Row 0 addresses the header here; with the service gone the rows must keep their inserted order.
TEST_F(Grid, SortServiceOffLeavesHeaderClicksAlone) {
    dw->of_setsort(false);
    vt::test::clickCell(dw, 0, "chepai_t");
    EXPECT_EQ(column("chepai"), "辽A002 辽A003 辽A001 ");
}

TEST_F(Grid, RowColoursGiveEveryColumnTheSchemesExpression) {
    // Taken from the grid rather than written out, so the refused schemes 0, 7 and null are
    // compared with whatever colour the column began with.
    const std::string before = dw->describe("#3.Background.Color");
    dw->of_setrowcolor(0);
    dw->of_setrowcolor(7);
    dw->of_setrowcolor(std::nullopt);
    EXPECT_EQ(dw->describe("#3.Background.Color"), before);
    dw->of_setrowcolor(1);
    // The expression must reach all five columns, or the stripes would have gaps. It is evaluated
    // for each row: row 2 gives Mod 0 and the first colour, row 3 gives Mod 1 and the second.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(dw->describe("#" + std::to_string(n) + ".Background.Color"),
                  "12967612\tIf(Mod(GetRow(), 2) = 0, RGB(214,235,220), RGB(199,227,191))")
            << "column " << n;
    }
    dw->of_setrowcolor(5);
    const std::string five = dw->describe("#2.Background.Color");
    // Scheme 6 is just past the last accepted one, so the expression of scheme 5 has to stay.
    dw->of_setrowcolor(6);
    EXPECT_EQ(dw->describe("#2.Background.Color"), five);
}

TEST_F(Grid, RowPositionGoesToTheWindowsStatusBar) {
    struct w_frame_help : vt::Window {
        w_frame_help() {
            setClassName("w_frame_help");
            setWindowType(vt::WindowType::MDIHelp);
        }
    };
    vt::registerClass<w_frame_help>("w_frame_help");
    vt::Window* frame = vt::Open("w_frame_help").get();
    ASSERT_NE(frame, nullptr);
    // The 54 rows join the 3 from SetUp, which gives the total of 57 in the text below.
    for (int i = 0; i < 54; ++i) addRows({{"辽B", "某", "1", "01"}});
    drain();
    // The event gets the frame as its argument and writes to that window's status text. The
    // expected row range is read back from the grid because the last row on the page depends on
    // the layout.
    dw->triggerEvent("wfc_displayrows", {frame});
    EXPECT_EQ(frame->microHelp(), "当前行数 " + dw->describe("DataWindow.FirstRowOnPage") + " - " +
                                      dw->describe("DataWindow.LastRowOnPage") + "    总行数 57");
    EXPECT_EQ(dw->describe("DataWindow.FirstRowOnPage"), "1");
}

TEST_F(Grid, AFieldGettingTheFocusHasItsTextSelected) {
    dw->setFocus();
    dw->setRow(2);
    dw->setColumn("chezhu");
    drain();
    EXPECT_EQ(dw->selectedText(), "张三");
}

// The refused calls come first, while the list is still empty, so the empty check proves that none
// of them stored a column. The real double-click then fills one entry per column in column order.
TEST_F(Grid, DoubleClickListTakesEveryColumnOfTheCurrentRowAndTheEventWithoutARowKeepsThem) {
    dw->of_setdoubleclickedlist(true);
    wfc_n_cst_dwsrv_doubleclickedlist* list = dw->inv_wfc_doubleclickedlist.get();
    dw->setRow(2);
    // The object decides here, not the row number: a header text is ignored even though row 2 is
    // passed.
    EXPECT_EQ(list->wfc_doubleclicked(0, 0, 2, object("chepai_t")), 0) << "the header band";
    EXPECT_EQ(list->wfc_doubleclicked(0, 0, 0, object("chepai")), 0) << "row 0";
    EXPECT_EQ(list->wfc_doubleclicked(0, 0, 2, nullptr), -1);
    EXPECT_TRUE(list->istr_dbccolumns.empty());
    vt::test::doubleClickCell(dw, 2, "chepai");
    ASSERT_EQ(list->istr_dbccolumns.size(), 5u);
    EXPECT_EQ(list->istr_dbccolumns[0].s_columnname, "chepai");
    EXPECT_EQ(list->istr_dbccolumns[0].s_columndata, "辽A003");
    EXPECT_EQ(list->istr_dbccolumns[1].s_columndata, "张三");
    EXPECT_EQ(list->istr_dbccolumns[4].s_columnname, "rk");
    // addRows never sets rk, and its unset value arrives as an empty text.
    EXPECT_EQ(list->istr_dbccolumns[4].s_columndata, "");
    EXPECT_EQ(dw->getColumnName(), "rk") << "the walk leaves the last column current";
    // The row argument is an empty value, as opposed to row 0 above.
    dw->triggerEvent("doubleclicked", {0, 0, vt::Value(), object("chepai")});
    EXPECT_EQ(list->of_register(), 5);
}

TEST_F(Grid, ServiceBaseKeepsItsSettingsOnRefusal) {
    auto svc = vt::Create<wfc_n_cst_dwsrv_sort>();
    // All cases run on one object in this order, so a refusal is checked against the value the
    // last accepted case left: 3 is refused and the 2 before it stays.
    const struct {
        std::optional<int> style;
        int result;
        int stored;
    } cases[] = {{2, 1, 2}, {3, -1, 2}, {-1, -1, 2}, {std::nullopt, -1, 2}, {0, 1, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(svc->of_setcolumndisplaynamestyle(c.style), c.result);
        EXPECT_EQ(svc->ii_source, c.stored);
    }
    // The name source and the display name style are kept in the same field, ii_source, so setting
    // one overwrites the other.
    EXPECT_EQ(svc->of_setcolumnnamesource(2), 1);
    EXPECT_EQ(svc->ii_source, 2);
    EXPECT_EQ(svc->of_setrequestor(dw), 1);
    EXPECT_EQ(svc->of_setrequestor(nullptr), -1);
    {
        auto gone = std::make_unique<wfc_u_dw>();
        // The reference is taken while the grid lives and outlives it; the service must refuse it
        // and keep the earlier requestor.
        vt::Ref<wfc_u_dw> ref(gone.get());
        gone.reset();
        EXPECT_EQ(svc->of_setrequestor(ref), -1) << "a destroyed grid";
    }
    EXPECT_EQ(svc->idw_requestor.get(), dw);
    // The answer has to be queued before the box opens. Answer 2 is the second button, No,
    // although the default button is 1.
    dialogs_->answerMessageBox(2);
    EXPECT_EQ(svc->of_messagebox("", "提示", "继续？", vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1), 2);
}

// Services made by vt::Create have no requestor until of_setrequestor is called, so these calls
// must answer -1 instead of reaching for a grid.
TEST_F(Grid, ServicesWithoutAGridRefuse) {
    auto sort = vt::Create<wfc_n_cst_dwsrv_sort>();
    EXPECT_EQ(sort->of_sort(), -1);
    EXPECT_EQ(sort->of_setsort("chepai A"), -1);
    auto rows = vt::Create<wfc_n_cst_dwsrv_rowselection>();
    EXPECT_EQ(rows->of_rowselectsingle(1), -1);
    EXPECT_EQ(rows->of_invertselection(), -1);
    auto list = vt::Create<wfc_n_cst_dwsrv_doubleclickedlist>();
    EXPECT_EQ(list->of_register(), -1);
}

}  // namespace
