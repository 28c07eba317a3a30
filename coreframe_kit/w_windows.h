// w_windows: an empty top-level window of the kit (no controls, no menu, no scripts), centred on opening.
#pragma once

#include "window/window.h"

class w_windows : public vt::Window {
  public:
    w_windows();
};
