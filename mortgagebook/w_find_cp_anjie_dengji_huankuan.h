// w_find_cp_anjie_dengji_huankuan "查询车辆": the vehicle finder of the mortgage repayment
// form; OK copies the picked vehicle's plate and owner into the current repayment.
#pragma once

#include "w_find_cp_anjie_dengji.h"

class w_find_cp_anjie_dengji_huankuan : public w_find_cp_anjie_dengji {
  public:
    w_find_cp_anjie_dengji_huankuan();
};
