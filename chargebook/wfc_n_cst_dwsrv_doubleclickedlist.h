// wfc_n_cst_dwsrv_doubleclickedlist: on a double-click on a detail row of the grid, takes every column's
// name and the text its edit shows in the current row, in column order, into istr_dbccolumns for the
// grid's owner to read. The last column is left current.
#pragma once

#include <vector>

#include "gstr_dbccolumns.h"
#include "wfc_n_cst_dwsrv.h"

namespace vt {
class DataWindowObject;
}

class wfc_n_cst_dwsrv_doubleclickedlist : public wfc_n_cst_dwsrv {
  public:
    // Entry i - 1 belongs to column number i. Entries beyond the column count keep what they held.
    std::vector<gstr_dbccolumns> istr_dbccolumns;

    wfc_n_cst_dwsrv_doubleclickedlist();

    // 1 when the list was taken; 0 off a detail row or when a column name could not be read; -1 without
    // an object.
    int wfc_doubleclicked(int ai_xpos, int ai_ypos, long al_row, vt::DataWindowObject* adwo_obj);
    // The length of the list after the walk, or -1.
    int of_register();
};
