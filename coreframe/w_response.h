// The base windows of the backup window. w_master closes on Esc, centres itself on request and holds a
// rights hook that grants nothing; w_response, a fixed-size response window, centres itself when it opens
// and, while the frame w_main exists, stands 150 units higher when its top would lie further down than 300.
#pragma once

#include "window/window.h"

class w_master : public vt::Window {
  public:
    w_master();

    // Centres the window on the screen (x or y 1 when the window is as wide or as tall as the screen).
    void wf_move_center();
    // The rights hook: grants nothing unless a descendant says otherwise.
    virtual bool wf_oper_grant(vt::Window* aw_check, int ai_grant);
};

class w_response : public w_master {
  public:
    vt::Tab* tab_1;  // invisible, with its one invisible page: nothing uses them
    vt::TabPage* tabpage_1;
    w_response();
};
