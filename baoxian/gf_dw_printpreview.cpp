#include "gf_dw_printpreview.h"

#include "dwcontrol/datawindow_control.h"
#include "w_dw_prnpreview.h"
#include "window/window.h"

bool gf_dw_printpreview(vt::DataWindow* adw_data) {
    // One preview at a time: an open one shows the new data window instead (it holds nothing typed).
    if (auto* open = vt::openInstance<w_dw_prnpreview>("w_dw_prnpreview")) {
        vt::MessageObject parm;
        parm.powerObjectParm.set(adw_data);
        open->wf_load(parm);
        open->bringToFront();
        return true;
    }
    const vt::Ref<vt::Window> preview =
        vt::OpenWithParm("w_dw_prnpreview", static_cast<vt::Object*>(adw_data));
    return preview && preview->isOpen();
}
