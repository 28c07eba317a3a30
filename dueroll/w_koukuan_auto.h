// w_koukuan_auto: the working window of the automatic monthly accrual of the fixed dues. The host opens
// it hidden and calls wf_koukuan_auto after the log-in and after each local midnight; the run decides
// for itself whether the month is due and whether it is done already (monthly_accrual.h). Its grids
// show what a run wrote: the receipts, collection lines, arrears rows and the run-log row.
#pragma once

#include "monthly_accrual.h"
#include "window/window.h"

namespace vt {
class DataWindow;
}

class w_koukuan_auto : public vt::Window {
  public:
    vt::DataWindow* dw_cheliang_gudingkoukuan;
    vt::DataWindow* dw_dueroll_list;
    vt::CommandButton* cb_1;
    vt::DataWindow* dw_shoukuan_updata;
    vt::DataWindow* dw_fapiaomingxi;
    vt::CommandButton* cb_2;
    vt::DataWindow* dw_qiankuanmingxi;
    vt::DataWindow* dw_cheliang_update;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;
    vt::StaticText* st_7;

    w_koukuan_auto();

    // The run for the current month of the server clock.
    void wf_koukuan_auto();
    // What the last run ended in; empty before the first.
    const std::optional<money_answer<accrual_run>>& lastRun() const { return last_; }
    void wf_beizhu() {}

  private:
    std::optional<money_answer<accrual_run>> last_;
};
