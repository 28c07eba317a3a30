// w_doyouknow: the tip of the day. Shows one usage tip at a time and steps to the next on request; on
// closing with its close button (or Esc) it remembers in setup.ini which tip was shown last and whether
// tips are wanted at the next start, then brings the main window back to the front.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "window/window.h"

class w_doyouknow : public vt::Window {
  public:
    // setup.ini, section "user": "1" shows the tips window at the next start; the tip shown last.
    static constexpr vt::Setting kShowAtStart{"setup.ini", "user", "doyouknow", "0"};
    static constexpr vt::Setting kLastShown{"setup.ini", "user", "dykshow", "0"};
    // The title the main window is found by.
    static constexpr std::string_view kMainTitle = "Vantorel";

    int ii_show = 0;  // position in dyn of the tip on display; 0 before the first
    std::vector<std::string> dyn;

    vt::StaticText* st_1;
    vt::Picture* p_1;
    vt::MultiLineEdit* mle_1;
    vt::CheckBox* cbx_1;
    vt::CommandButton* cb_next;
    vt::CommandButton* cb_close;

    w_doyouknow();

    // The tip list, in order.
    static const std::vector<std::string>& tips();
    // The position that follows `current` in a list of `count` tips: 1 after the last and after any
    // position outside the list, else the next one.
    static int nextPosition(int current, int count);
};
