// w_huankuanjihua_zuofei "车主借款作废": voids and restores owner loans with all their instalments by the
// loan number (owner_loan_zuofei), and deletes a void loan for good with its void instalments, nothing
// else. After a void or restore the list shows the state the radio buttons choose.
#pragma once

#include "number_void_frame.h"

class w_huankuanjihua_zuofei : public number_void_frame {
  public:
    w_huankuanjihua_zuofei();

    vt::SingleLineEdit* sle_danjuhao;  // the number box

  protected:
    int wf_void(const std::string& number, bool restore) override;
    money_result wf_delete_row(long row) override;
};
