/*
 * Turns mouse and row-focus events into row selection according to ii_style. Button events record
 * which button is down, clicks go through of_rowselect to the routine of the style, and focus
 * changes select only in single style. In extended style a press may be stored and carried out on
 * release, and an anchor row marks the fixed end of Shift ranges. The requestor must be set before
 * any row can be selected.
 */
#include "wfc_n_cst_dwsrv_rowselection.h"

#include "wfc_u_dw.h"

wfc_n_cst_dwsrv_rowselection::wfc_n_cst_dwsrv_rowselection() {
    setClassName("wfc_n_cst_dwsrv_rowselection");
    on("wfc_clicked", [this](vt::Args& a) -> vt::Value {
        return wfc_clicked(static_cast<int>(a.toLong(0)), static_cast<int>(a.toLong(1)), a.toLong(2),
                           dynamic_cast<vt::DataWindowObject*>(a.object(3)));
    });
}

int wfc_n_cst_dwsrv_rowselection::wfc_clicked(int, int, long al_row, vt::DataWindowObject* adwo_obj) {
    if (!requestor() || !adwo_obj || al_row < 1) return failure;
    // Recorded before selecting, because the selection may move the current row and
    // wfc_rowfocuschanged uses this value to recognise the click.
    il_currclickedrow = al_row;
    return of_rowselect(al_row);
}

void wfc_n_cst_dwsrv_rowselection::wfc_lbuttondown(unsigned long, int, int) {
    // The two flags exclude each other: the latest press is the one that counts.
    ib_lbuttonpressed = true;
    ib_rbuttonpressed = false;
}

void wfc_n_cst_dwsrv_rowselection::wfc_lbuttonup(unsigned long, int, int) {
    // Both flags must be down before the deferred click is replayed; with one still set,
    // of_rowselectext would defer a Ctrl-click again instead of carrying it out.
    ib_lbuttonpressed = false;
    ib_rbuttonpressed = false;
    of_buttonup();
}

void wfc_n_cst_dwsrv_rowselection::wfc_rbuttondown(int, int, long al_row, vt::DataWindowObject*) {
    // Set before selecting, so that extended style can tell a right click and keep an existing
    // selection.
    ib_rbuttonpressed = true;
    ib_lbuttonpressed = false;
    if (!requestor() || al_row < 1) return;
    il_currclickedrow = al_row;
    of_rowselect(al_row);
}

void wfc_n_cst_dwsrv_rowselection::wfc_rbuttonup(int, int, long, vt::DataWindowObject*) {
    ib_lbuttonpressed = false;
    ib_rbuttonpressed = false;
    of_buttonup();
}

// A click deferred by of_rowselectext is carried out when the button comes up.
int wfc_n_cst_dwsrv_rowselection::of_buttonup() {
    if (!requestor()) return failure;
    int result = success;
    if (ii_style == extended && il_prevclickedrow > 0) {
        // Replays with the keys held at the press, whatever is held at the release.
        result = of_rowselectext(il_prevclickedrow, ib_prevcntrl, ib_prevshift);
    }
    forgetDeferredClick();
    return result;
}

// A change of the current row selects it, unless it was the row just clicked or the change came from
// deleting the row above (the row count dropped by one and the focus moved up one row, or to row 1).
int wfc_n_cst_dwsrv_rowselection::wfc_rowfocuschanged(long al_row) {
    if (!requestor()) return failure;
    int result = success;
    if (ib_keyboard) {
        // Example: the focus was on row 5 of 10; after a deletion there are 9 rows and the focus
        // is on row 4, so row 4 is not selected.
        const bool deleted =
            (al_row == il_prevrow - 1 || al_row == 1) && requestor()->rowCount() == il_prevrowcount - 1;
        const bool clicked = il_currclickedrow == al_row;
        if (!deleted && !clicked) result = of_keybrowselect(al_row);
    }
    // A click exempts one focus change only. The row and count are recorded even with the keyboard
    // switch off, so the next comparison starts from current values.
    il_currclickedrow = 0;
    il_prevrow = al_row;
    il_prevrowcount = requestor()->rowCount();
    return result;
}

int wfc_n_cst_dwsrv_rowselection::of_invertselection() {
    wfc_u_dw* dw = requestor();
    if (!dw) return failure;
    dw->setRedraw(false);
    for (long row = 1, n = dw->rowCount(); row <= n; ++row) dw->selectRow(row, !dw->isSelected(row));
    dw->setRedraw(true);
    return success;
}

int wfc_n_cst_dwsrv_rowselection::of_keybrowselect(long al_row) {
    // In the other styles a focus change leaves the selection as it is and answers failure.
    return ii_style == single ? of_rowselectsingle(al_row) : failure;
}

int wfc_n_cst_dwsrv_rowselection::of_keybrowselectext(long al_row, bool ab_cntrlpressed,
                                                      bool ab_shiftpressed) {
    if (!requestor() || al_row < 1) return failure;
    forgetDeferredClick();
    // Shift leaves the anchor where it is: from anchor 3, moving to 6 selects 3 to 6, and moving
    // on to 5 selects 3 to 5. Ctrl alone moves only the current row.
    if (ab_shiftpressed) {
        idw_requestor->selectRow(0, false);
        selectRange(il_anchorrow, al_row);
    } else if (!ab_cntrlpressed) {
        of_rowselectsingle(al_row);
        il_anchorrow = al_row;
    }
    makeCurrent(al_row);
    return success;
}

int wfc_n_cst_dwsrv_rowselection::of_rowselect(long al_row) {
    switch (ii_style) {
        case single:
            return of_rowselectsingle(al_row);
        case multiple:
            return of_rowselectmulti(al_row);
        case extended:
            return of_rowselectext(al_row, vt::KeyDown(vt::KeyControl), vt::KeyDown(vt::KeyShift));
        default:
            return failure;
    }
}

int wfc_n_cst_dwsrv_rowselection::of_rowselectext(long al_row, bool ab_cntrlpressed, bool ab_shiftpressed) {
    if (!requestor() || al_row < 0) return failure;
    const bool plain = !ab_cntrlpressed && !ab_shiftpressed;
    const bool selected = idw_requestor->isSelected(al_row);
    // Wait for the button to come up: a Ctrl-click, or a plain left click on a selected row (which may
    // begin a drag of the selection).
    if (((ib_lbuttonpressed || ib_rbuttonpressed) && ab_cntrlpressed && !ab_shiftpressed) ||
        (selected && ib_lbuttonpressed && plain)) {
        il_prevclickedrow = al_row;
        ib_prevcntrl = ab_cntrlpressed;
        ib_prevshift = ab_shiftpressed;
        return success;
    }
    // From here the click is carried out now, so an earlier stored one must not be replayed at the
    // release.
    forgetDeferredClick();
    if (selected && ib_rbuttonpressed && plain) return success;  // a right click keeps the selection
    if (ab_cntrlpressed && !ab_shiftpressed) {
        // Ctrl toggles this one row and makes it the anchor of the next Shift range.
        idw_requestor->selectRow(al_row, !selected);
        il_anchorrow = al_row;
    } else if (ab_shiftpressed) {
        // Shift alone replaces the selection with the range; Ctrl and Shift together add the range
        // to it. The anchor does not move in either case.
        if (!ab_cntrlpressed) idw_requestor->selectRow(0, false);
        selectRange(il_anchorrow, al_row);
    } else {
        of_rowselectsingle(al_row);
        il_anchorrow = al_row;
    }
    makeCurrent(al_row);
    return success;
}

int wfc_n_cst_dwsrv_rowselection::of_rowselectmulti(long al_row) {
    if (!requestor() || al_row < 0) return failure;
    // Toggles the clicked row and leaves the other rows' selection alone.
    idw_requestor->selectRow(al_row, !idw_requestor->isSelected(al_row));
    makeCurrent(al_row);
    return success;
}

int wfc_n_cst_dwsrv_rowselection::of_rowselectsingle(long al_row) {
    if (!requestor() || al_row < 0) return failure;
    // Row 0 stands for all rows, so this has to come before the row itself is selected.
    idw_requestor->selectRow(0, false);
    idw_requestor->selectRow(al_row, true);
    makeCurrent(al_row);
    return success;
}

long wfc_n_cst_dwsrv_rowselection::of_selectedcount(std::vector<long>& al_selectedrows) {
    wfc_u_dw* dw = requestor();
    if (!dw) return failure;
    long count = 0;
    // Each call looks for the next selected row after the one given; 0 or below ends the walk.
    for (long row = dw->getSelectedRow(0); row > 0; row = dw->getSelectedRow(row)) {
        // The vector grows but never shrinks: passed in with 5 entries and 2 rows selected, it
        // keeps 5, and only the first 2 are results. Callers must go by the returned count.
        if (static_cast<long>(al_selectedrows.size()) <= count) al_selectedrows.resize(count + 1);
        al_selectedrows[count++] = row;
    }
    return count;
}

int wfc_n_cst_dwsrv_rowselection::of_setkeyboard(std::optional<bool> ab_switch) {
    if (!ab_switch) return failure;
    ib_keyboard = *ab_switch;
    return success;
}

int wfc_n_cst_dwsrv_rowselection::of_setstyle(std::optional<int> ai_style) {
    // Null or a value outside single to extended is refused, and the style in force stays.
    if (!ai_style || *ai_style < single || *ai_style > extended) return failure;
    ii_style = *ai_style;
    return success;
}

void wfc_n_cst_dwsrv_rowselection::forgetDeferredClick() {
    il_prevclickedrow = 0;
    ib_prevcntrl = false;
    ib_prevshift = false;
}

// Without an anchor only `to` itself; else every row from the anchor to `to`, with one repaint.
void wfc_n_cst_dwsrv_rowselection::selectRange(long anchor, long to) {
    if (anchor == 0) {
        idw_requestor->selectRow(to, true);
        return;
    }
    idw_requestor->setRedraw(false);
    // Runs in either direction with both ends included: anchor 6 to row 3 selects 6, 5, 4, 3. The
    // end test follows the selection, so an anchor equal to the target still selects its row.
    const long step = anchor > to ? -1 : 1;
    for (long row = anchor;; row += step) {
        idw_requestor->selectRow(row, true);
        if (row == to) break;
    }
    idw_requestor->setRedraw(true);
}

void wfc_n_cst_dwsrv_rowselection::makeCurrent(long al_row) {
    // After a focus change the row is already current, so selecting it does not set the row again.
    if (idw_requestor->getRow() != al_row) idw_requestor->setRow(al_row);
}
