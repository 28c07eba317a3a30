// w_public: a plain resizable top-level window, centred, with no controls and no behaviour of its own; the
// ancestor of the list-edit window.
#pragma once

#include "window/window.h"

class w_public : public vt::Window {
  public:
    w_public();
};
