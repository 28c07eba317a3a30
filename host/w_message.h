// w_message: the progress window. Opened with a text as its parameter before a long piece of work, it
// shows the text above the other windows without holding up the script; closed by the script when the
// work is done. Closing it when it is not open does nothing. Work that knows how far it is (the first
// start of a new build laying its indexes) shows that too, under the text: what it does and a bar.
#pragma once

#include "window/window.h"

namespace vt {

class w_message : public Window {
  public:
    StaticText* st_1;
    StaticText* st_2;    // what the work does now; shown with the bar
    ProgressBar* hpb_1;  // how far it is: hidden until the work tells it
    w_message();
};

// Opens w_message with `text` (a second call shows the new text in the open window).
void openMessageWindow(const std::string& text);
// Closes w_message when it is open.
void closeMessageWindow();
// Shows in the open w_message (opened with `text` when it is not) what the work does now (`doing`) and how
// far it is, `permille` of 1000, or a bar that only moves while the work waits (a negative `permille`), then
// lets the screen paint (no input is taken meanwhile). An empty `text` leaves the open window's own.
void showMessageProgress(const std::string& text, const std::string& doing, int permille);

}  // namespace vt
