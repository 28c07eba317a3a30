// w_b_tx_setup: the reminder settings of the kinds 101 to 109 and the start-up box of the reminder board.
#pragma once

#include "reminder_setup.h"
#include "w_autosize_other.h"

class w_b_tx_setup : public w_autosize_other {
  public:
    w_b_tx_setup();
    reminder_setup form;
};
