// w_b_tx_setup6: the reminder settings of all eleven kinds and the start-up box of the reminder board.
#pragma once

#include "reminder_setup.h"
#include "w_autosize_other.h"

class w_b_tx_setup6 : public w_autosize_other {
  public:
    w_b_tx_setup6();
    reminder_setup form;
};
