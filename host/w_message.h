// w_message: the progress window. Opened with a text as its parameter before a long piece of work, it
// shows the text above the other windows without holding up the script; closed by the script when the
// work is done. Closing it when it is not open does nothing.
#pragma once

#include "window/window.h"

namespace vt {

class w_message : public Window {
  public:
    StaticText* st_1;
    w_message();
};

// Opens w_message with `text` (a second call shows the new text in the open window).
void openMessageWindow(const std::string& text);
// Closes w_message when it is open.
void closeMessageWindow();

}  // namespace vt
