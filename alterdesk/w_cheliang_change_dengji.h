// w_cheliang_change_dengji "车辆牌照变更管理": the plate change form. A new change renames the vehicle's
// plate everywhere the system keys its rows by plate and writes the change log row, in one transaction.
// Opened on a stored change, the two plates are display-only: the save rewrites the record's other columns
// (a wrong new plate is corrected by a new plate change).
#pragma once

#include <string>

#include "change_form.h"

class w_cheliang_change_dengji : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[ESC]放弃"

    std::string is_牌照变更编号;

    w_cheliang_change_dengji();

  protected:
    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;
};
