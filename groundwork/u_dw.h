// u_dw: the framework's working data-window control, placed as the editable grids and forms of windows.
// On construction it takes sqlca, lists its columns, colours its rows and turns read-only. Its commands
// are user events triggered by name: ue_insert, ue_delete, ue_retrieve, ue_save / ue_update (required-value
// check, update, commit or rollback), ue_closequery, ue_modify. Optional services are switched by uf_set*:
// master/detail linkage and linked drop-downs (created by class name, talked to by event and function
// name), menu flags, a status panel, message boxes on failed saves and code selection.
// Input: row selection by style ("none", "single", "multi", "radio") and Shift/Ctrl, a key-scroll lock
// that keeps the current row, Enter moving like Tab (without sending a key), header double-click sort,
// code selection on a cell's double-click, paging, ue_filter / ue_search opening w_filter / w_lookup on
// the control, and dragging the control once uf_setdragdrop allows it. Output: ue_print,
// ue_printsetup (also spelt ue_print_setup), ue_saveas, ue_import and ue_saveashtml, which writes the rows
// as a UTF-8 page and opens it with the desktop's browser.
//
// ue_update commits only when no outer transaction is open ("begin transaction" on sqlca): inside one it
// writes and reports and the outer action commits or rolls back; the update flags are reset after a
// successful commit, so a failed save keeps them for the retry. Its boxes (a failed write, an empty
// required value) show once the unit of work has let go of its writes: inside an outer transaction after
// that transaction's rollback.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "u_ncs_dwserver.h"

namespace vt {
class Window;
}

class u_dw : public vt::DataWindow {
  public:
    u_dw();
    ~u_dw() override;

    u_ncs_dwserver iuo_dwsvr;
    std::unique_ptr<vt::Object> iuo_menuenable;
    std::unique_ptr<vt::Object> inv_linkage;
    std::unique_ptr<vt::Object> inv_dddwlinkage;
    bool ib_enter = true;
    bool ib_enterlastinsert = false;
    bool ib_guageheight = false;
    std::string is_selectstyle = "none";
    long il_lastclickedrow = 0;
    bool ib_lbtdown = false;
    bool ib_drag = false;
    bool ib_style = true;
    bool ib_keystatus = false;
    bool ib_messagebox = true;
    int ii_cols = 0;
    std::vector<std::string> is_colnames;
    vt::Object* iuo_microhelp = nullptr;  // the window's panel
    bool ib_menu = true;
    bool ib_selectcode = false;

    // Service switches: 1 switched, 0 already so, -1 for a null argument or a service not available.
    int uf_setlinkage(std::optional<bool> ab_switch);
    int uf_setdddwlinkage(std::optional<bool> ab_switch);
    void uf_setmenu(bool ab_menu) { ib_menu = ab_menu; }
    void uf_setmenu(std::string_view as_menuitem, bool ab_switch);
    void uf_setmessagebox(bool ab_status) { ib_messagebox = ab_status; }
    void uf_setmicrohelp(vt::Object* auo) { iuo_microhelp = auo; }
    void uf_setselectcode(bool ab_status) { ib_selectcode = ab_status; }
    void uf_setdwshowstylestatus(bool ab_status) { ib_style = ab_status; }
    void uf_setdwshowstyle();
    void uf_setkeyscroll(bool ab_keyscroll) { ib_keystatus = ab_keyscroll; }
    void uf_setdragdrop(bool ab_dragdrop) { ib_drag = ab_dragdrop; }
    void uf_setenterstatus(bool ab_enter) { ib_enter = ab_enter; }
    void uf_setenterstatus(bool ab_enter, bool ab_enterlastinsert) {
        ib_enter = ab_enter;
        ib_enterlastinsert = ab_enterlastinsert;
    }
    // 1 with the window that holds the control, -1 with null.
    int uf_getparentwindow(vt::Window*& aw_parent) const;

    // 1 for "none", "multi", "radio" or "single" (as written), else -1 and the style stays.
    int uf_setrowselectstyle(std::string_view as_select);
    // Selects the rows from the anchor row to the clicked one (Control held: added to the selection).
    int uf_shift_highlight(long al_aclickedrow);
    // The lower-case name of the column with the highest tab sequence below 30000; "" when none.
    std::string uf_getlastcolumnname();

  private:
    bool rowChangeRefused(long row);
    void selectByStyle(long row);
    void paged(const std::function<void()>& scroll);
    void saveAsHtml();
    int setService(std::unique_ptr<vt::Object>& service, const char* className, std::optional<bool> on);
    // The first required column without a value from (row, column) on, scanning rows in order: its row
    // (0 when none) and column number.
    long findRequired(long row, int& column, std::string& name) const;
};
