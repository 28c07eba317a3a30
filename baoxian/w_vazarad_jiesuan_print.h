// w_vazarad_jiesuan_print "车主结算保险费": the settlement slip of a vehicle's latest settled accident
// case, printed again. The clerk finds the vehicle by plate, owner or id; the slip is filled from the
// case, or stays empty when the vehicle has none, and "打印" previews it only once a slip is filled.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_vazarad_jiesuan_print : public vt::Window {
  public:
    w_vazarad_jiesuan_print();

    vt::StaticText* st_7;
    vt::StaticText* st_16;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    uo_gridsort* dw_1;
    vt::DataWindow* dw_fapiao;
    vt::CommandButton* cb_save;
    pfc_picture_command_button* cb_exit;

    // Fills the slip with the latest settled case of vehicle `ll_danganhao` (its register id).
    void wf_fapiao(long ll_danganhao);

  private:
    vehicle_lookup lookup_;
};
