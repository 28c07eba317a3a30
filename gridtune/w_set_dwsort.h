// w_set_dwsort: "设置排序条件", the dialog that gives a data window control a sort of several keys. The
// target's columns and computed fields with a header text stand in the available list, the keys of its
// current sort in the chosen list; on 确定 the target is sorted by the chosen keys (its group bands hidden,
// its groups recalculated) and the dialog closes with the sort text ("NAME A,AMOUNT D") as its return
// string. Cancel, Esc and a refused parameter close it without a return value and leave the target as it
// was.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "u_button.h"
#include "w_center.h"

class w_set_dwsort : public w_center {
  public:
    u_button* uob_cancel;
    u_button* uob_ok;
    u_button* uob_del;
    u_button* uob_add;
    vt::GroupBox* gb_sel;
    vt::GroupBox* gb_all;
    vt::DataWindow* dw_all;
    vt::DataWindow* dw_sel;

    w_set_dwsort();

    // The sort text of the chosen keys in list order: each name, a blank and its direction ("A" when the
    // direction is missing), joined by ",".
    std::string sortText() const;

  protected:
    vt::Ref<vt::DataWindow> idw_target;

  private:
    void fillLists();
    // Appends a key to the available list unless its header text is too short.
    void offerKey(const std::string& name, const std::string& header);
    // Moves every selected row of `from` to the end of `to`.
    void moveSelected(vt::DataWindow* from, vt::DataWindow* to);
    void confirm();
};
