// w_vazarad_shigu_baoan_tijiao "提交到保险公司": the reported cases not yet submitted to the insurer. The
// clerk ticks the cases whose papers went to the insurer (a tick stamps the moment) and submits them; the
// submitted cases move on to the claim-voucher stage.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_tijiao : public vt::Window {
  public:
    w_vazarad_shigu_baoan_tijiao();

    vt::StaticText* st_7;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;
    pfc_picture_command_button* cb_exit;
};
