// w_vazarad_shigu_baoan_lipeijindu_search "车辆理赔进度查询": the claim progress of a vehicle's latest
// accident, the vehicle found by its whole plate or owner, or by its registration number.
#pragma once

#include "claim_progress_window.h"

class w_vazarad_shigu_baoan_lipeijindu_search : public claim_progress_window {
  public:
    w_vazarad_shigu_baoan_lipeijindu_search();
};
