// gf_dw_printpreview_popup: shows a data window in the print preview pop-up.
#pragma once

namespace vt {
class DataWindow;
}

// Opens the print preview pop-up w_dw_print_preview_popup by name, as a response window with `adw_data` as
// its object parameter, and returns when it closes. The pop-up works on a copy: the data window is left as
// it was. Nothing happens while no library holds the pop-up.
void gf_dw_printpreview_popup(vt::DataWindow* adw_data);
