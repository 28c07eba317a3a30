// w_b_tx_setup2: the compact reminder settings of the kinds 101 to 107, a frameless dialog closed by its
// buttons.
#pragma once

#include "reminder_setup.h"
#include "window/window.h"

class w_b_tx_setup2 : public vt::Window {
  public:
    w_b_tx_setup2();
    reminder_setup form;
};
