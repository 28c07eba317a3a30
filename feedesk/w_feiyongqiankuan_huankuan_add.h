// w_feiyongqiankuan_huankuan_add "收 款 凭 证 录 入": the collection voucher form that finds the vehicle
// by any part of its plate, by any part of the owner's name in the fleet table or by the vehicle's id,
// lists every fee kind, and prints on the receipt the reminders attached to it.
#pragma once

#include "w_shoukuan_add.h"

class w_feiyongqiankuan_huankuan_add : public w_shoukuan_add {
  public:
    w_feiyongqiankuan_huankuan_add();
};
