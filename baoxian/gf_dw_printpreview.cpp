#include "gf_dw_printpreview.h"

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

bool gf_dw_printpreview(vt::DataWindow* adw_data) {
    const vt::Ref<vt::Window> preview =
        vt::OpenWithParm("w_dw_prnpreview", static_cast<vt::Object*>(adw_data));
    return preview && preview->isOpen();
}
