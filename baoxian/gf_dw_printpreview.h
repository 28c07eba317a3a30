// gf_dw_printpreview: shows a data window in the classic print preview w_dw_prnpreview, which is not
// modal: the call returns while the preview stays open. True when the preview opened.
#pragma once

namespace vt {
class DataWindow;
}

bool gf_dw_printpreview(vt::DataWindow* adw_data);
