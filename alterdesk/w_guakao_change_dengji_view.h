// w_guakao_change_dengji_view "挂靠注销登记修改": the list of cancellations. Besides the list's query,
// modify, delete, print and export it restores an affiliation: the vehicle is marked in operation again
// ("正常经营", 状态 1) and its cancellation record deleted, in one transaction; a record whose plate no
// vehicle carries restores nothing and stays.
#pragma once

#include "change_list.h"

class w_guakao_change_dengji_view : public change_list {
  public:
    w_guakao_change_dengji_view();

    vt::CommandButton* cb_删除;  // "[F4]恢复挂靠"

  private:
    void wf_restore();
};
