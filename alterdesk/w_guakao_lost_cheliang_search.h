// w_guakao_lost_cheliang_search "已注销车辆管理": the cancelled vehicles (live flag 0) with the purge of one
// of them. The purge asks first and deletes the vehicle's register row in one transaction, and only while the
// vehicle is still cancelled: a vehicle restored meanwhile, here or on another workstation, stays. Nothing
// else of the vehicle is touched.
#pragma once

#include "change_list.h"

class w_guakao_lost_cheliang_search : public change_list {
  public:
    w_guakao_lost_cheliang_search();

    vt::CommandButton* cb_1;  // "[F5]删除车辆"

  private:
    void wf_purge();
};
