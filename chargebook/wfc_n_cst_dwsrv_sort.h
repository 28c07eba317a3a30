// wfc_n_cst_dwsrv_sort: sorts the grid when the person clicks a column's header text (<column>_t):
// ascending first, then the other way round on each click of the same header; another header starts
// ascending. With display values on, drop-down and code-table columns sort by the text they show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wfc_n_cst_dwsrv.h"

namespace vt {
class DataWindowObject;
}

class wfc_n_cst_dwsrv_sort : public wfc_n_cst_dwsrv {
  public:
    static constexpr int dragdrop = 1;
    static constexpr int simple = 2;
    static constexpr int dropdownlistbox = 3;

    bool ib_columnheadersort = false;
    bool ib_displayvalues = false;
    std::string is_sortcolumn;
    std::string is_sortorder;  // " A" or " D"
    bool ib_visibleonly = true;
    int ii_style = 0;
    std::vector<std::string> is_excludecolumns;

    wfc_n_cst_dwsrv_sort();

    // 1 sorted; 0 not a header-click sort (switched off, no object, not the header band); -1 refused
    // (no object, a header object not named <column>_t, an empty column name); or the engine's negative
    // answer to the sort.
    int wfc_clicked(int ai_xpos, int ai_ypos, long al_row, vt::DataWindowObject* adwo_obj);
    bool of_getcolumnheader() const { return ib_columnheadersort; }
    bool of_getusedisplay() const { return ib_displayvalues; }
    int of_setcolumnheader(std::optional<bool> ab_switch);
    int of_setusedisplay(std::optional<bool> ab_usedisplay);
    int of_setsort(const std::optional<std::string>& as_format);
    int of_sort();
    // Whether the column shows a text other than its value (drop-down data window, drop-down list, code
    // table).
    bool of_usesdisplayvalue(const std::string& as_column) const;
};
