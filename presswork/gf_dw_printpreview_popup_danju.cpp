#include "gf_dw_printpreview_popup_danju.h"

#include "w_dw_print_preview_popup_danju.h"

void gf_dw_printpreview_popup_danju(vt::DataWindow* adw_data) {
    // The one preview shows the newest voucher: a second call fills the open window anew.
    if (auto* open = vt::openInstance<w_dw_print_preview_popup_danju>("w_dw_print_preview_popup_danju")) {
        open->wf_show(adw_data);
        if (open->isOpen()) open->bringToFront();
        return;
    }
    vt::OpenWithParm("w_dw_print_preview_popup_danju", static_cast<vt::Object*>(adw_data));
}
