// w_vazarad_shigu_baoan_add "车辆出险报案登记": the report of an accident case. The clerk finds the
// vehicle by plate, owner or archive number; a new case starts with the vehicle, the operator and the
// vehicle's policy as the register holds it, and a policy that has already expired stops the report. The
// accident and report moments come from two pairs of pickers; the case is saved under its final number
// and the clerk goes on with the next one or closes the window.
#pragma once

#include <optional>

#include "money_result.h"
#include "pfc_picture_command_button.h"
#include "plate_carried.h"
#include "uo_comctl_datetime.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_add : public vt::Window {
  public:
    w_vazarad_shigu_baoan_add();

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
    uo_comctl_datetime* uo_1;  // accident date
    uo_comctl_datetime* uo_2;  // accident time
    uo_comctl_datetime* uo_3;  // report date
    uo_comctl_datetime* uo_4;  // report time
    vt::CommandButton* cb_save;
    pfc_picture_command_button* cb_exit;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;

    // Starts the new case of the vehicle shown on the card.
    void wf_luru(long ll_danganhao);
    void wf_beizhu() {}

  private:
    void save();
    // Stores the case row; not done when the database refused it (its reason kept for the report) or the
    // vehicle's plate changed meanwhile (changed, told).
    money_result write();

    vehicle_lookup lookup_;
    // The vehicle of the case row and the plate the card showed for it when it was chosen.
    std::optional<plate_read> picked_;
};
