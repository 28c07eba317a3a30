// w_car_feiyong_daoqi_chuli: a second lay-up form, under the window title "保险到期处理". It registers a
// lay-up, or corrects one opened by its number, on the change form frame with the lay-up numbers; its save
// writes the lay-up record alone and leaves the vehicle's state as it is. The lay-up finder delivers its
// plate to this form when it stands over it.
#pragma once

#include <string>

#include "change_form.h"

class w_car_feiyong_daoqi_chuli : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[ESC]放弃"

    std::string is_报停编号;

    w_car_feiyong_daoqi_chuli();

  protected:
    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;
};
