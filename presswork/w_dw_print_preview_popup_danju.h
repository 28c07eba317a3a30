// w_dw_print_preview_popup_danju: the voucher preview. The print preview pop-up as a modeless window with a
// minimise box, not centred, without the Escape key, with the page display "n / m" and a print button that
// runs the voucher print job (sys_print_danju). gf_dw_printpreview_popup_danju opens it; a second call
// while it is open shows the new voucher in the same window.
#pragma once

#include "w_dw_print_preview_popup.h"

class w_dw_print_preview_popup_danju : public w_dw_print_preview_popup {
  public:
    w_dw_print_preview_popup_danju();
};
