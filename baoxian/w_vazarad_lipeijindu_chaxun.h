// w_vazarad_lipeijindu_chaxun "车辆理赔进度查询": the claim progress of a vehicle's latest accident, the
// vehicle found by a part of its plate or owner, its registration number or its id.
#pragma once

#include "claim_progress_window.h"

class w_vazarad_lipeijindu_chaxun : public claim_progress_window {
  public:
    w_vazarad_lipeijindu_chaxun();
};
