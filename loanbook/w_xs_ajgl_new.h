// w_xs_ajgl_new: "按揭管理" for one contract typed in full, buyer, vehicle and sale included. The contract
// gets its loan code "AJ-yymmdd-operator-nnnn" when the window opens; saving needs the mobile number and
// the contract number, stores the code that is free at that moment and then disables 保存; 打印 previews
// the form. The sales list and the buttons for stored contracts stay hidden.
#pragma once

#include <string>

#include "w_xs_ajgl.h"

class w_xs_ajgl_new : public w_xs_ajgl {
  public:
    w_xs_ajgl_new();

    bool wf_save_check() override;
    bool wf_save() override;

  private:
    // Stores the form under the next free code of its series; false when the write failed.
    bool storeWithFreeCode();
    std::string prefix_;   // the code's series, fixed at opening
    bool stored_ = false;  // the row is in the table: later saves update it by id
};
