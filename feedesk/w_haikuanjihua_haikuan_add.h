// w_haikuanjihua_haikuan_add: the repayment of owner loans. The cashier finds the vehicle, clicks one of
// its loans, ticks the instalments repaid (each tick stamps the date of 还款时间, a cleared tick clears it)
// and saves: the marks and the loan's repaid amount, recomputed from the stored instalments, in one unit
// of work (owner_loan_repay). Ticks not saved are dropped when another loan or vehicle is taken; every way
// out of the window asks the leave question while they stand, Yes saves them. A save that fails keeps the
// ticks for the retry.
#pragma once

#include "owner_loan_window.h"
#include "uo_comctl_datetime.h"

class w_haikuanjihua_haikuan_add : public owner_loan_window {
  public:
    w_haikuanjihua_haikuan_add();

    vt::StaticText* st_3;
    uo_comctl_datetime* uo_1;
    vt::DataWindow* dw_haikuanjihua_mingxi_haikuan;
    vt::CommandButton* cb_save;

    void wf_luru(long ll_danganhao) override;
    // Stores the ticks; answers whether they are stored.
    bool wf_save();
};
