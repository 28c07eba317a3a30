// w_find_cp_accecs_lipei "查询车辆": the vehicle picker of the claim form. The accident picker over every
// vehicle of the register, cancelled ones included; OK copies the plate, the owner and the insurer into the
// current row of the claim form that was open when it opened.
#pragma once

#include "w_find_cp_accecs.h"

class w_find_cp_accecs_lipei : public w_find_cp_accecs {
  public:
    w_find_cp_accecs_lipei();
};
