// w_car_baoting_dengji "车辆报停登记": the lay-up form. A new lay-up marks the vehicle "已报停" in the
// register together with the record; a correction rewrites the record alone. Lay-up numbers have six
// digits.
#pragma once

#include <string>

#include "change_form.h"

class w_car_baoting_dengji : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[ESC]放弃"

    std::string is_报停编号;

    w_car_baoting_dengji();

  protected:
    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;
};
