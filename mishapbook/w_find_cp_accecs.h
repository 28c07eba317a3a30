// w_find_cp_accecs "查询车辆": the vehicle picker of the accident form, not modal. It lists the live
// vehicles of the register (dw_cheliang_access_list), searches them by plate or owner, and OK copies the
// picked vehicle's plate, driver, licence class, insurer, frame and engine numbers and insured kinds into
// the current row of the accident form that was open when it opened. The claim picker and the mortgage
// finders are the same picker with their own class names, columns and (the claim picker) list.
#pragma once

#include <memory>

#include "w_vehicle_finder.h"

class w_find_cp_accecs : public w_vehicle_finder {
  public:
    w_find_cp_accecs();

  protected:
    w_find_cp_accecs(const char* className, std::unique_ptr<finder_handover> handover,
                     const char* list = "dw_cheliang_access_list");
};
