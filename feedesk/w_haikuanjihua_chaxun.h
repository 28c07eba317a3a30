// w_haikuanjihua_chaxun "车主借款查询": the live loans of the vehicle found and, for the loan clicked, its
// live instalments with their repayment state. Reads only; moving through the loan list with the keyboard
// highlights a loan without reading its instalments.
#pragma once

#include "owner_loan_window.h"

class w_haikuanjihua_chaxun : public owner_loan_window {
  public:
    w_haikuanjihua_chaxun();

    vt::DataWindow* dw_haikuanjihua_mingxi_chaxun;
    vt::StaticText* st_2;
};
