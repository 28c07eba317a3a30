// w_car_vazarad_case_search "个人投保情况查询": one vehicle's insurance standing. The clerk finds the
// vehicle by plate, owner or archive number; the grid lists every insured kind with the vehicle's latest
// valid policy of it (number, dates, premium, sum insured in ten thousands), the end shown red once it has
// passed. Reads only.
#pragma once

#include "pfc_picture_command_button.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_car_vazarad_case_search : public vt::Window {
  public:
    w_car_vazarad_case_search();

    vt::StaticText* st_7;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    uo_gridsort* dw_1;
    uo_gridsort* dw_luru;
    pfc_picture_command_button* cb_exit;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;

    // Fills dw_luru with one row per insured kind for the vehicle `ll_danganhao`.
    void wf_luru(long ll_danganhao);
    void wf_beizhu() {}

  private:
    vehicle_lookup lookup_;
};
