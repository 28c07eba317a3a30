/*
 * Turns a double-click event into a snapshot of the current row: the handler unpacks the event,
 * the filter turns away clicks off the detail rows, and the walk fills the list through the
 * requestor, which must be set first.
 */
#include "wfc_n_cst_dwsrv_doubleclickedlist.h"

#include "wfc_u_dw.h"

wfc_n_cst_dwsrv_doubleclickedlist::wfc_n_cst_dwsrv_doubleclickedlist() {
    setClassName("wfc_n_cst_dwsrv_doubleclickedlist");
    on("wfc_doubleclicked", [this](vt::Args& a) -> vt::Value {
        return wfc_doubleclicked(static_cast<int>(a.toLong(0)), static_cast<int>(a.toLong(1)), a.toLong(2),
                                 dynamic_cast<vt::DataWindowObject*>(a.object(3)));
    });
}

int wfc_n_cst_dwsrv_doubleclickedlist::wfc_doubleclicked(int, int, long al_row,
                                                         vt::DataWindowObject* adwo_obj) {
    if (!adwo_obj) return failure;
    if (adwo_obj->name() == "datawindow") return no_action;
    if (adwo_obj->band() != "detail") return no_action;
    if (al_row == 0) return no_action;
    // The clicked row number goes no further than the test above; the walk reads whichever row is
    // current.
    return of_register() == failure ? no_action : success;
}

int wfc_n_cst_dwsrv_doubleclickedlist::of_register() {
    wfc_u_dw* dw = requestor();
    if (!dw) return failure;
    const long count = vt::Long(dw->describe("DataWindow.Column.Count"));
    for (int i = 1; i <= count; ++i) {
        // The name and text calls take no column argument, so the column has to be made current
        // first.
        dw->setColumn(i);
        const std::string ls_colname = dw->getColumnName();
        const std::string ls_coldata = dw->getText();
        // Entries written before this point keep their new values.
        if (ls_colname.empty()) return failure;
        if (static_cast<long>(istr_dbccolumns.size()) < i) istr_dbccolumns.resize(i);
        istr_dbccolumns[i - 1] = {ls_colname, ls_coldata};
    }
    return static_cast<int>(istr_dbccolumns.size());
}
