// w_dueroll_auto_setting: generates one year's service-fee schedules of a plan for the vehicles of a
// status in one run. Each vehicle's yearly 管理费金额 is shared over the plan's periods (the monthly plan:
// cut at the cent, the rest in December; the yearly plan: the year's total); a schedule already stored for
// the vehicle and year is replaced, keeping what it shows received, and payments are never touched. The
// whole run is one unit of work, and its message follows the commit. The yearly twin is the same window
// under its own name (w_dueroll_auto_year_setting) and size.
#pragma once

#include "fixed_plan.h"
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

    struct Kind {
        const char* className = "w_dueroll_auto_setting";
        const fixed_plan* plan = &kMonthlyPlan;
        int width = 2100, height = 1250;
    };
    w_dueroll_auto_setting();
    explicit w_dueroll_auto_setting(const Kind& kind);

    // The generation of cb_1.
    void wf_generate();

  private:
    Kind kind_;
};
