// w_filter: the framework's filter dialog ("表格过滤") for one target data window, a response window.
// Each grid row is one condition: a column of the target picked by its label, an operator, a value from
// the column's own values (or typed), and a logic word ("且"/"或") joining it to the next row. OK writes
// the rows as the target's filter in the dialog's fixed syntax, e.g. (C1 Like '%ab%') And (C2    > 5), and
// returns a readable summary ("L1 包含 ab 且 L2 大于 5"); Cancel or the close box puts back the filter the
// target had. A filter this dialog wrote comes back as rows when it opens again; any other filter opens
// an empty grid and stays until OK replaces it. Values enter the filter as literals, never as expression
// text; a filter the engine refuses keeps the dialog open with the engine's reason.
#pragma once

#include <string>
#include <string_view>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_filter : public vt::Window {
  public:
    vt::dw::DataStore* idw_collabel = nullptr;  // the column catalogue (drop-down of filter_colname)
    vt::dw::DataStore* idw_coldata = nullptr;   // the value list of one column (drop-down of filter_coldata)
    vt::Ref<vt::DataWindow> idw_befilter;
    std::string is_filter;
    std::string is_filterlabel;

    vt::GroupBox* gb_1;
    vt::CommandButton* cb_ok;
    vt::CommandButton* cb_cancel;
    vt::DataWindow* dw_filter;
    vt::CommandButton* cb_add;
    vt::CommandButton* cb_del;

    w_filter();

    void of_buildfilterstr();
    // Operator label <-> operator text ("等于" <-> "    = ", "包含" <-> " LRLike ", ...); "" when unknown.
    static std::string of_eqdata(std::string_view as_eqlabel);
    static std::string of_eqlabel(std::string_view as_eqdata);
    // 1-based position of the first " And " or "  Or " outside a quoted value; 0 when none.
    static int of_getandorfirstpos(std::string_view as_filter);
    void of_getcol();
    void of_getdata();
    // Appends the grid row of one condition text; false when the text is not of the dialog's form.
    bool of_insertrow(std::string_view as_filter);
    // Cuts is_filter into its conditions, one grid row each; false (grid emptied) when it is not a filter
    // this dialog wrote.
    bool of_restorefiltertodw();

  private:
    // Puts `filter` on the target: 1, or -1 after showing the engine's reason.
    int applyFilter(const std::string& filter);
    void changed(long row, const std::string& column, const std::string& data);
    std::string original_;  // the target's filter when the dialog opened
    bool closingByButton_ = false;
};
