// w_public_respone: the ancestor of the framework's response dialogs. Opening centres it on the screen and
// then runs two hooks in which a descendant takes its parameters and fills its controls before it shows:
// ue_setarg and ue_preopen (which returns 1 here).
#pragma once

#include "window/window.h"

class w_public_respone : public vt::Window {
  public:
    w_public_respone();
};
