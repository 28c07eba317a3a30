// w_find_cp_anjie_dengji "查询车辆": the vehicle finder of the mortgage registration form, the accident
// picker under its own name. Not modal; it lists the live vehicles of the register, and OK copies the picked
// vehicle's plate, owner, address, identity number, telephones, make, engine and frame numbers into the
// current registration of the form that opened it.
#pragma once

#include <memory>

#include "w_find_cp_accecs.h"

class w_find_cp_anjie_dengji : public w_find_cp_accecs {
  public:
    w_find_cp_anjie_dengji();

  protected:
    w_find_cp_anjie_dengji(const char* className, std::unique_ptr<finder_handover> handover);
};
