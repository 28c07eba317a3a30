// wfc_n_cst_dwsrv_dropdownsearch: type-ahead in the drop-down columns of a wfc_u_dw grid. While the person
// types into a drop-down data window or drop-down list column, the first item whose shown text begins
// with the typed text (letter case ignored) is put into the edit with the part not typed yet selected;
// when none matches, the last typed character is selected so the next keystroke replaces it. Deleting
// characters searches nothing.
//
// Lengths and positions count characters, so a Chinese character is never split.
#pragma once

#include <string>
#include <vector>

#include "gstr_columns.h"
#include "wfc_n_cst_dwsrv.h"

namespace vt {
class DataWindowObject;
}

class wfc_n_cst_dwsrv_dropdownsearch : public wfc_n_cst_dwsrv {
  public:
    std::vector<gstr_columns> istr_columns;  // index 0 is entry 1
    int ii_currentindex = 0;                 // entry of the focused column (1-based), 0 when none
    int ii_notfound = 0;                     // 0 an item was found, 1 none
    bool ib_performsearch = false;
    std::string is_textprev;

    wfc_n_cst_dwsrv_dropdownsearch();

    // 0 when nothing was searched, else ii_notfound.
    int wfc_editchanged(long al_row, vt::DataWindowObject* adwo_obj, const std::string& as_data);
    void wfc_itemfocuschanged(long al_row, vt::DataWindowObject* adwo_obj);
    // Registers the searchable columns of the grid's data object behind those already registered; the
    // number of entries, or -1 at the first column that cannot be described.
    int of_register();
    // The entry (1-based) of the column, 0 when none, -1 for a blank name.
    int of_searchitem(const std::string& as_column) const;
};
