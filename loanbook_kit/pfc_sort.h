// pfc_sort: the header-click sort service of a data window, and the state and logic it shares with the
// fuller service pfc_dwsrv.
//
// A window creates one service per data window and forwards the data window's clicked event to
// pfc_clicked_sort (by name: triggerEvent("pfc_clicked_sort", {dw, xpos, ypos, row, dwo}), or through the
// typed call). A click on a header text named after a column plus the suffix "_t" sorts by that column:
// the same column again toggles ascending/descending, another column starts ascending; with Ctrl held the
// column joins (or changes in place within) a sort over several columns. The service keeps its sort state
// for its whole life and holds no reference to the data window: the owner passes it with every call.
// A header whose name does not map to a column of the data window is refused and leaves the state as it
// was. Also here: the first key column of the update definition and the on/off switches.
#pragma once

#include <string>
#include <string_view>

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"
#include "window/window.h"

// The sort state, the switches and the operations that pfc_sort and pfc_dwsrv both have. Not created by
// itself: each of the two classes names itself on top of it.
class HeaderSortService : public vt::NonVisualObject {
  public:
    // Switches (a null argument counts as off) and sort state, initial values as a new service has them.
    bool ib_needsort = true;
    std::string is_sortcolumn;
    std::string is_sortorder;
    std::string is_sortstring;
    std::string is_defaultheadersuffix = "_t";
    bool ib_needsparse = true;
    std::string is_sparsestring;
    bool ib_needpaste = true;
    bool ib_needpreview = false;
    std::string is_print_pages;
    bool ib_need_retrieve_cancel = false;

    // Header-click sort. Returns 1 after a header text was handled (sorted, or refused because it names no
    // column), 0 for clicks on rows, with sorting off, on no object or outside the header; for other
    // header objects 1, or for a header-band column 1 only when it takes no focus. If it errs, the user's
    // sort clicks reorder the wrong way or a bad sort string reaches the data window.
    long pfc_clicked_sort(vt::DataWindow* dw, long xpos, long ypos, long row, vt::DataWindowObject* dwo);

    // The number (1-based) and name of the first column that the update definition marks as key; 0 and
    // "" when there is none or the column count cannot be read. Callers build their key lookups on it.
    long of_getprimarykeyid(vt::DataWindow* pdw) const;
    std::string of_getprimarykeyname(vt::DataWindow* pdw) const;

    // The switches; each stores its argument (null = off) and answers 1.
    long of_setsort(const vt::Value& on);
    int of_setsuppress(const vt::Value& on);
    int of_setpopupmenu(const vt::Value& on);
    int of_setpreview(const vt::Value& on);
    long of_setretrievecancel(const vt::Value& on);

  protected:
    HeaderSortService();
    // The column a header text object stands for: its name less the suffix. False when the name does not
    // end in the suffix or nothing but blanks precedes it.
    bool headerColumn(vt::DataWindowObject* dwo, std::string& column) const;

  private:
    long keyColumn(vt::DataWindow* pdw, std::string* name) const;
};

class pfc_sort : public HeaderSortService {
  public:
    pfc_sort();
};
