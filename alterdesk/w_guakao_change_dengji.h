// w_guakao_change_dengji "车辆挂靠注销": the affiliation cancellation form. A new cancellation marks the
// vehicle cancelled in the register, in words and in the live flag ("已注销", 状态 0), together with the
// record; a correction rewrites the record alone.
#pragma once

#include <string>

#include "change_form.h"

class w_guakao_change_dengji : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[ESC]放弃"

    std::string is_注销编号;

    w_guakao_change_dengji();

  protected:
    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;
};
