// dues_charge_window: what the charging windows of the fixed dues share. Along the top the banner and the
// lookup boxes (plate, owner, archive number; chargebook's vehicle_lookup), under them the vehicle panel
// dw_1 and the plan list dw_luru, at the foot the hint, "保存" (cb_2) and "关闭" (cb_1). A vehicle found by a
// box is shown in the panel and its plan loaded into the list by wf_luru; every key in a box first blanks
// the panel. The members add their own way of taking the amounts and their save.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "s_id.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class dues_charge_window : public vt::Window {
  public:
    vt::StaticText* st_7;
    vt::CommandButton* cb_3;  // hidden
    vt::StaticText* st_1;     // hidden
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;
    uo_gridsort* dw_1;
    uo_gridsort* dw_luru;
    uo_gridsort* dw_guding_update;  // hidden
    vt::CommandButton* cb_2;        // save
    vt::CommandButton* cb_1;        // close
    vt::StaticText* st_3;

    s_id istr_id;
    int ii_row = 0;
    long il_fapiaohao = 0;

    // Loads the plan of vehicle `ll_danganhao` into dw_luru, which the caller has emptied: one placeholder
    // row per fixed fee type, replaced by the plan rows of the plate of the vehicle's live plan row.
    void wf_luru(long ll_danganhao);
    void wf_beizhu() {}

  protected:
    struct Layout {
        const char* className;
        const char* planList;  // dw_luru's data object
        int planListHeight;
        vt::Rect archiveLabel, archiveBox;
    };
    explicit dues_charge_window(const Layout& layout);

    vehicle_lookup lookup_;
};
