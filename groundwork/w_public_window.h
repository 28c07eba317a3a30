// w_public_window: the base sheet of the bill-entry windows. It answers the standard action events by
// name (ue_audit, ue_delete, ue_exit, ue_first, ue_help, ue_insert, ue_last, ue_modi, ue_next, ue_print,
// ue_printview, ue_prior, ue_save), which it leaves to descendants, and holds the resize service: on from
// open (reference size the work space at that moment, minimum 1200 x 1200) until close, and every resize of
// the window passes the work-space size to it.
#pragma once

#include <memory>

#include "value/value.h"
#include "window/window.h"

class w_public_window : public vt::Window {
  public:
    // Margin that descendants add to the reference size they give the resize service.
    int li_resize = 10;
    vt::Owned<vt::pfc_n_cst_resize> inv_resize;

    w_public_window();

    // Switches the resize service on (true) or off (false): 1 when it was created or destroyed, 0 when it
    // already was as asked (an existing service keeps its reference size), -1 for a null switch.
    int of_setresize(const vt::Value& ab_switch);
};
