// gf_dw_printpreview_popup_danju: shows a voucher in the voucher preview.
#pragma once

namespace vt {
class DataWindow;
}

// Opens w_dw_print_preview_popup_danju with `adw_data` and returns at once (the preview is modeless). When
// the preview is open already, it is brought to the front showing `adw_data` in place of what it showed.
void gf_dw_printpreview_popup_danju(vt::DataWindow* adw_data);
