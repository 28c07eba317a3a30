// u_button: the command button of the grid tools' dialogs, on which Enter acts as a click.
#pragma once

#include "window/window.h"

// Width 265, height 100, 宋体 9 points, text "none"; instances set their own text, place and tab order.
// ue_keyenter runs on every key press on the button: Enter triggers the instance's clicked script once.
// ue_click is declared for instances to script; the button itself never raises it.
class u_button : public vt::CommandButton {
  public:
    u_button();
};
