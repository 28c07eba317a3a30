// claim_progress_window: how far the claim of a vehicle's latest accident has got. The clerk finds the
// vehicle in a search box; the window shows the vehicle card and, for the vehicle's latest case that is
// not void, its policy number and the five stages of the claim, each green when its own field says done
// and red when not. Any key in a search box, a vehicle without a case and a failed read put the policy
// number and the stages back to neutral, so one vehicle's progress never stands beside another vehicle.
// Two windows: the query whose plate and owner boxes find a part of the text (with a registration-number
// box "其   它:" and an id box), and the one whose boxes need the whole plate or owner and whose archive
// box takes the registration number. Both find the cases by the vehicle's register id.
#pragma once

#include "pfc_picture_command_button.h"
#include "uo_gridsort.h"
#include "value/value.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class claim_progress_window : public vt::Window {
  public:
    vt::StaticText* st_7;
    vt::GroupBox* gb_2;
    vt::StaticText* st_5;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_2 = nullptr;
    vt::SingleLineEdit* sle_lianxidianhua = nullptr;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    uo_gridsort* dw_1;
    vt::GroupBox* gb_1;
    vt::StaticText* st_4;
    vt::StaticText* st_baoxiandanhao;
    vt::StaticText* st_baoan;
    vt::StaticText* st_tijiao;
    vt::StaticText* st_lipei;
    vt::StaticText* st_peifu;
    vt::StaticText* st_lingxianjin;
    vt::StaticText* st_3;
    pfc_picture_command_button* cb_exit;

    // The stage fields of the case shown.
    vt::Value il_bz_baoan, il_bz_tijiao, il_peifujine, il_bz_peifu, il_bz_lingxianjin;

    // Shows the latest valid case of vehicle `ll_danganhao` (its register id).
    void wf_luru(long ll_danganhao);

  protected:
    enum class Boxes { PartOfText, WholeText };
    claim_progress_window(const char* className, Boxes boxes);

  private:
    // The policy number empty and every stage in its painted colour.
    void neutral();

    vehicle_lookup lookup_;
};
