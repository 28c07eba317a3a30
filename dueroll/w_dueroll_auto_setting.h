// w_dueroll_auto_setting: generates one year's monthly service-fee schedules for the vehicles of a status
// in one run. Each vehicle's yearly 管理费金额 is shared over the twelve months (cut at the cent, the rest
// in December); a schedule already stored for the vehicle and year is replaced, keeping what it shows
// received. The whole run is one unit of work, and its message follows the commit.
#pragma once

#include "window/window.h"

namespace vt {
class DataWindow;
}

class w_dueroll_auto_setting : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_1;
    vt::DropDownListBox* ddplb_3;  // vehicle status
    vt::DropDownListBox* ddplb_2;  // year
    vt::DropDownListBox* ddplb_1;  // fee type
    vt::StaticText* st_4;
    vt::StaticText* st_3;
    vt::StaticText* st_2;
    vt::GroupBox* gb_1;

    w_dueroll_auto_setting();

    // The generation of cb_1.
    void wf_generate();
};
