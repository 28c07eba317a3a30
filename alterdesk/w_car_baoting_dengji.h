// w_car_baoting_dengji "车辆报停登记": the lay-up form. A new lay-up marks the vehicle "已报停" in the
// register together with the record; a correction rewrites the record alone. Lay-up numbers have six
// digits. A cancelled vehicle cannot be laid up. The same form under other looks may leave the vehicle's
// state as it is.
#pragma once

#include <string>

#include "change_form.h"

class w_car_baoting_dengji : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[ESC]放弃"

    std::string is_报停编号;

    w_car_baoting_dengji();

  protected:
    // A lay-up form under `look`, whose series, captions, finder and leave button the lay-up fills in (its
    // vehicle stays fixed on a stored record). `marksVehicle`: a new lay-up also marks the vehicle "已报停".
    w_car_baoting_dengji(Look look, bool marksVehicle);

    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;

  private:
    static Look layup(Look look);

    bool marksVehicle_;
};
