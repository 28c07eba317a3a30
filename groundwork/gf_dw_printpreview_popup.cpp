/*
 * Names the window by string, so this code needs no header of the pop-up's class.
 */
#include "gf_dw_printpreview_popup.h"

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

void gf_dw_printpreview_popup(vt::DataWindow* adw_data) {
    vt::OpenWithParm("w_dw_print_preview_popup", static_cast<vt::Object*>(adw_data));
}
