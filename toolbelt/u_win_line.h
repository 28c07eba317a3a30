// u_win_line: an etched horizontal rule, a grey line over a white one, that reads as a groove on the
// button-face background. The lines keep their place whatever width the placing window gives the object:
// narrower, they are cut at its right edge; wider, they stop at x 2985.
#pragma once

#include "window/window.h"

class u_win_line : public vt::UserObject {
  public:
    vt::Line* ln_1;
    vt::Line* ln_2;

    u_win_line();
};
