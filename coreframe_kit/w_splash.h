// w_splash: the first window of the program. It shows one picture for three seconds or until it is
// clicked, then closes itself and opens the log-in window w_login (once).
#pragma once

#include "window/window.h"

class w_splash : public vt::Window {
  public:
    static constexpr double kShowSeconds = 3;

    vt::Picture* p_face;

    w_splash();

  private:
    void handOver();
};
