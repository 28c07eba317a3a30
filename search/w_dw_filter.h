// w_dw_filter: the custom filter dialog that list windows open on their grid. The user writes condition
// rows (column, operator, value, and AND/OR to the next row) in dw_set; OK checks them, turns them into the
// grid's filter expression, applies it and closes with "Y"; Cancel closes with "N". Ticking "保存查询条件"
// keeps the rows in the filter ini file (gs_searchfile) under the grid's data object, for the next opening
// on any grid of that data object.
//
// Opened as a response window with the grid (a data-window control) as the object parameter.
#pragma once

#include <string>
#include <string_view>

#include "dwcontrol/datawindow_control.h"
#include "u_button.h"
#include "w_center.h"
#include "window/window.h"

class w_dw_filter : public w_center {
  public:
    w_dw_filter();

    vt::Ref<vt::DataWindow> idw_target;
    std::string is_key;

    u_button* uo_del;
    u_button* uo_add;
    vt::CheckBox* cbx_save;
    u_button* uob_add;
    u_button* uob_del;
    u_button* uob_ok;
    u_button* uob_cancel;
    vt::DataWindow* dw_set;
    vt::DataWindow* dw_vallist;

    // Imports the saved conditions of the target's data object into dw_set: 1 when a row came in, else -1.
    int wf_getdwstring();
    // Stores the saved-condition text under the target's data object: 1, or -1 when the write failed.
    int wf_setdwstring(const std::string& as_str);

    // One condition row of dw_set, its cells as text.
    struct Condition {
        std::string col, oper, text, logic, type, value, coltype, dbname;
    };
    // The expression piece of a row after its checks: the column compared by its class (number, date,
    // string; time of day and timestamp compared as text in their own formats), the value written as a
    // literal of the expression language. `fullType` is the target column's whole type, which tells a
    // time column from a timestamp.
    static std::string expressionPiece(const Condition& c, std::string_view fullType);
    // The saved-condition text of one row: its eight cells joined by "^t", each with its tabs and line
    // breaks made blanks so that the row reads back as it was.
    static std::string savedPiece(const Condition& c);
    // A code table ("shown<TAB>value/...") as the pick list's import text: one "shown<TAB>value" line per
    // entry, each ended by a line break; an entry without a shown text is shown by its value.
    static std::string valueListText(std::string_view values);

  private:
    void setupFirstHalf();
    void setupSecondHalf();
    void appendRow();
    void deleteRow();
    void hideValueList();
    void okClicked();
    long itemChanged(long row, const std::string& column, const std::string& data);
    void openValueList(long row);
    void highlightValue(long row);
    void writeValue(long row);
    Condition condition(long row) const;
    std::string cell(long row, std::string_view column) const;
};
