// wroot_sheet: the ancestor of the record sheets that the main frame opens as its sheets. It gives a sheet
// its look, the operation menu m_work (when the sheet keeps the menu name "m_work"), and the user events
// through which that menu drives the active sheet: the record operations (ue_action_*), record movement
// (ue_move_*) and help (ue_help). The base gives all of them no behaviour; a concrete sheet scripts the
// ones it supports with on("ue_action_save", ...).
//
// Besides that: F1 held while a key goes down on the sheet raises ue_help (again on every auto-repeat);
// opening keeps the designed title in the tag and posts ue_postopen, which switches drawing back on; the
// invisible static text st_ggggg records the sheet's menu instance in im_work as it is constructed.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "m_work.h"
#include "window/window.h"

class wroot_sheet : public vt::Window {
  public:
    // `menuName`: "m_work" gives the sheet its own m_work; any other name (descendants pass "") none.
    explicit wroot_sheet(std::string menuName = "m_work");

    vt::StaticText* st_ggggg;

    vt::Ref<vt::Window> iw_window;   // the next sheet after this one when it opened
    vt::Ref<m_work> im_work;         // the sheet's menu instance, null when it carries none
    vt::Ref<vt::DataWindow> idw_dw;  // for descendants; the base never sets it

    const std::string& menuName() const { return menuName_; }

    // Declared for descendants and callers; does nothing here.
    virtual void wf_setmenuenable(vt::Menu* mname, const std::string& userid);

  private:
    std::string menuName_;
};
