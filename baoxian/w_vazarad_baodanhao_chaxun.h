// w_vazarad_baodanhao_chaxun "保单查询": what one policy number covers. Enter in the number box lists the
// number's valid rows, one per insured kind, with the totals, and shows the card of the first row's
// vehicle. The number is taken as typed. Reads only.
#pragma once

#include "pfc_picture_command_button.h"
#include "uo_gridsort.h"
#include "window/window.h"

class w_vazarad_baodanhao_chaxun : public vt::Window {
  public:
    w_vazarad_baodanhao_chaxun();

    vt::StaticText* st_7;
    vt::StaticText* st_13;
    vt::SingleLineEdit* sle_baoxiandanhao;
    pfc_picture_command_button* cb_exit;
    uo_gridsort* dw_1;
    uo_gridsort* dw_2;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;

    void wf_beizhu() {}

  private:
    void lookUp();
};
