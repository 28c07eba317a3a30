// wfc_n_base: the root of the grid services: the named result values and a message box.
#pragma once

#include <string>

#include "window/window.h"

// The named results of the grid and its services.
struct wfc_results {
    static constexpr int success = 1;
    static constexpr int failure = -1;
    static constexpr int no_action = 0;
    static constexpr int continue_action = 1;  // an event result that lets the action go on
    static constexpr int prevent_action = 0;   // an event result that stops it
};

class wfc_n_base : public vt::NonVisualObject, public wfc_results {
  public:
    wfc_n_base();

    // The runtime's message box; the number of the button pressed. `as_id` is not used.
    int of_messagebox(const std::string& as_id, const std::string& as_title, const std::string& as_text,
                      vt::MsgIcon ae_icon, vt::MsgButtons ae_button, int ai_default);
};
