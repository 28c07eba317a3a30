// wfc_u_dw: the grid of the vehicle finders. Bound to sqlca from its constructor, it sorts on a click on
// a column's header text, logs every database error to error.log with a message box (f_listdberror)
// instead of the engine's own, selects a field's text when the field gets the focus, and carries three
// more services - row selection, drop-down search and the double-click list - that stay off until a
// window switches them on. Each service is a separate object the grid creates, hands itself and
// destroys; the grid forwards its click, double-click, edit and field-focus events to the services that
// are on.
//
// wfc_displayrows(window) shows "当前行数 <first> - <last>    总行数 <count>" in the window's status bar.
//
// A database error is only reported here: rolling back is the business of the unit of work that ran the
// update.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "wfc_n_cst_dwsrv_doubleclickedlist.h"
#include "wfc_n_cst_dwsrv_dropdownsearch.h"
#include "wfc_n_cst_dwsrv_rowselection.h"
#include "wfc_n_cst_dwsrv_sort.h"
#include "window/window.h"

class wfc_u_dw : public vt::DataWindow, public wfc_results {
  public:
    int ii_ddsnotfound = 0;  // the drop-down search's answer to the last edit
    vt::Owned<wfc_n_cst_dwsrv_doubleclickedlist> inv_wfc_doubleclickedlist;
    vt::Owned<wfc_n_cst_dwsrv_dropdownsearch> inv_wfc_dropdownsearch;
    vt::Owned<wfc_n_cst_dwsrv_rowselection> inv_wfc_rowselect;
    vt::Owned<wfc_n_cst_dwsrv_sort> inv_wfc_sort;
    bool ib_isupdateable = true;
    bool ib_rmbmenu = true;
    bool ib_rmbfocuschange = true;
    std::string is_updatesallowed = "IUD";
    vt::Object* ipo_updaterequestor = nullptr;

    wfc_u_dw();

    // Switch a service on (true) or off (false): 1 when it changed, 0 when it already was so, -1 for a
    // null switch.
    int of_setrowselect(std::optional<bool> ab_switch);
    int of_setsort(std::optional<bool> ab_switch);
    int of_setdoubleclickedlist(std::optional<bool> ab_switch);
    int of_setdropdownsearch(std::optional<bool> ab_switch);
    // Colours alternate rows in scheme 1 to 6; any other value changes nothing.
    void of_setrowcolor(std::optional<int> ai_color);
    int of_setupdateable(std::optional<bool> ab_isupdateable);
};
