// u_ncs_dddwlinkage: linked drop-down columns of one u_dw control (its inv_dddwlinkage). Each registered
// pair ties a master column to a detail column shown through a drop-down data window: the rows of the
// drop-down whose link column differs from the master value get the height 0 and drop out of the list,
// the others the pair's row height. The drop-down's rows, filter and sort are left alone.
//
// A change of a master column empties the detail column of that row and narrows its drop-down; moving to
// another row narrows every pair's drop-down to that row's master values. Events: ue_itemchanged(row,
// dwo, data) and ue_rowfocuschanged(currentrow), passed on by the control.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/object.h"

namespace vt {
class DataWindow;
}

class u_ncs_dddwlinkage : public vt::NonVisualObject {
  public:
    u_ncs_dddwlinkage();

    vt::Ref<vt::DataWindow> idw_requestor;
    std::vector<std::string> is_mastercols;
    std::vector<std::string> is_detailcols;
    std::vector<std::string> is_dddwlinkcols;
    std::vector<std::optional<std::string>> is_linkcoltypes;  // "string" or "number" (lower case), or null
    std::vector<int> ii_height;
    std::vector<std::string> is_dddwcurrvalue;

    void uf_setrequestor(vt::DataWindow* adw) { idw_requestor = adw; }
    // 0 registered, -1 for a link type other than "string" or "number" (any case; a null one is taken).
    int uf_setlinkedcolumn(std::string_view as_mastercol, std::string_view as_detailcol,
                           std::string_view as_lnkcol, const std::optional<std::string>& as_lnktype,
                           int ai_height = 71);
    int ue_itemchanged(long row, std::string_view changedColumn, const std::optional<std::string>& data);
    int ue_rowfocuschanged(long currentrow);
    // Narrows the drop-down of pair `ai_index` (1-based) to `data`; -1 when the detail column has none.
    int uf_changedetaildddw(int ai_index, long row, const std::optional<std::string>& data);
};
