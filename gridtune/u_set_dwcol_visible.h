// u_set_dwcol_visible: a list of another data window's columns and computed fields that have a header text
// (the text object named after them with "_t"), each with a box ticked while the object is visible there.
// By default a tick shows or hides the object on the target at once; of_setmode(false) leaves the ticks in
// the list for the window that holds it to apply.
#pragma once

#include "dwcontrol/datawindow_control.h"

class u_set_dwcol_visible : public vt::DataWindow {
  public:
    u_set_dwcol_visible();

    // (Re)fills the list from the target: the columns in column order, then the computed fields in the
    // order of the target's objects. A target without columns leaves the list as it was.
    void of_getdwvisible();
    // true: a tick changes the target at once; false: ticks change only the list.
    void of_setmode(bool val) { ib_flag = val; }
    void of_settargetdw(vt::DataWindow* v_dw);

  protected:
    vt::Ref<vt::DataWindow> idw_target;
    bool ib_flag = true;

  private:
    // Appends the row of one object when its header text is longer than one byte once trimmed.
    void listObject(const std::string& name, const std::string& visibleProperty);
};
