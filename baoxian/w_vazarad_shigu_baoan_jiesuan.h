// w_vazarad_shigu_baoan_jiesuan "车主结算保险费": the settlement of an accident case with the owner. The
// clerk finds the vehicle by its exact plate or owner, or by archive number; the form shows the
// vehicle's case that the insurer has paid and the owner has not, and the save pays it out at the
// pickers' moment in one unit of work that finds the case only while it is still in that state (a case
// another desk settled or voided meanwhile is told as changed, and the form shows what is stored). After
// the save the settlement slip can be previewed for printing.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "uo_comctl_datetime.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_jiesuan : public vt::Window {
  public:
    w_vazarad_shigu_baoan_jiesuan();

    vt::StaticText* st_7;
    vt::StaticText* st_15;
    vt::StaticText* st_11;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_chehao;
    vt::SingleLineEdit* sle_chezhu;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;
    uo_gridsort* dw_1;
    uo_gridsort* dw_luru;
    uo_comctl_datetime* uo_1;  // payout date
    uo_comctl_datetime* uo_2;  // payout time
    vt::CommandButton* cb_save;
    pfc_picture_command_button* cb_exit;
    vt::DataWindow* dw_fapiao;

    // The case the last save set out to settle.
    long il_fapiaohao = 0;

    // Shows the vehicle's case awaiting settlement.
    void wf_luru(long ll_danganhao);
    // Fills dw_fapiao with the slip of case `id`.
    void wf_fapiao(long id);
    void wf_beizhu() {}

  private:
    void save();
    // The form again from what is stored for the vehicle shown, after another desk moved its case on.
    void reread();

    vehicle_lookup lookup_;
    long danganhao_ = 0;  // the vehicle wf_luru showed
};
