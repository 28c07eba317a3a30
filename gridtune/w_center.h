// w_center: the centred dialog base of the grid tools and the custom filter dialog. A response window that
// centres itself on the whole screen when it opens, then triggers ue_postopen, in which each descendant
// does its set-up (it has run when the opener's Open returns); Esc closes it without a return value.
#pragma once

#include <string_view>

#include "window/window.h"

class w_center : public vt::Window {
  public:
    // The help command that shows a topic in a pop-up window. Kept for wf_help's callers; there is no
    // help viewer to pass it to.
    static constexpr unsigned int help_contextpopup = 8;

    w_center();

    // Shows nothing and answers -1: the program has no help viewer.
    int wf_help(vt::Object* obj, std::string_view helpfile, unsigned long dwdata);
    // Centres the window on the screen at its current size (an axis on which it is as large as the screen
    // or larger goes to 1). 1 done, -1 when the screen cannot be read.
    int wf_center();
    void wf_setescexit(bool val) { ib_escexit = val; }

  protected:
    // Stored by wf_setescexit; Esc closes the window whatever it holds.
    bool ib_escexit = false;
};
