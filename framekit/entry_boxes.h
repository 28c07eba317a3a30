// entry_boxes: the boxes of a form whose entry is written from what they show (settings, a typed amount,
// a loan's terms): they hold an unsaved entry while any shows other than it did when the form last loaded
// or stored it, whether typed, ticked or stepped by a button. A box typed over and back holds nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "window/window.h"

class entry_boxes {
  public:
    entry_boxes() = default;
    // Watches `boxes`: a check box by its tick, any other control by its text.
    explicit entry_boxes(const std::vector<vt::Control*>& boxes);
    // Watches a value the form reads another way (a date picker's day).
    void watch(std::function<std::string()> read);
    // What the boxes show now is what is loaded or stored.
    void stored();
    // Whether any box shows other than at the last stored().
    bool changed() const;

  private:
    std::vector<std::function<std::string()>> reads_;
    std::vector<std::string> stored_;
};
