// generation_watch: what a form's generation step made (a voucher's lines, receipt and arrears rows, a
// loan's documents, a policy's or a maintenance record's row) stands only while everything the step read
// still shows as it read it, so that a save stores what the window shows. An edit of any input it watches
// (a key typed into a box or a field, a value accepted or picked, a day set, a box ticked, a script writing
// into a box) drops what the step made and closes the save until the step runs again; what the step itself
// writes into its inputs while it runs drops nothing. A change no watched control hears (another vehicle
// found, a period a button writes into a grid) is told with changed().
#pragma once

#include <functional>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class generation_watch {
  public:
    // `drop` empties what the step made and closes the form's save.
    explicit generation_watch(std::function<void()> drop) : drop_(std::move(drop)) {}
    generation_watch(const generation_watch&) = delete;
    generation_watch& operator=(const generation_watch&) = delete;

    // Every change of the box's text.
    void watch(vt::SingleLineEdit* box);
    // Every key typed into one of its fields and every value it accepts (typed, picked from a list).
    void watch(vt::DataWindow* dw);
    // Every change of the day it shows.
    void watch(vt::DatePicker* picker);
    // Every tick and untick.
    void watch(vt::CheckBox* box);

    // Runs the generation step: what it writes into its own inputs meanwhile drops nothing.
    void generate(const std::function<void()>& step);
    // An input changed: what the step made is dropped (nothing happens while the step runs).
    void changed();

  private:
    std::function<void()> drop_;
    bool generating_ = false;
};
