// w_print_setup: "打印机设置", the page range and copies dialog of the preview pop-ups. Opened without a
// parameter; OK closes it with "page choice&page list&copies" (1 all pages with list "0", 2 a typed list,
// 3 the current page with an empty list), Cancel and the close box with the number -1.
#pragma once

#include <string>

#include "window/window.h"

class w_print_setup : public vt::Window {
  public:
    w_print_setup();

    vt::GroupBox* gb_1 = nullptr;
    vt::RadioButton* rb_all = nullptr;
    vt::RadioButton* rb_curr = nullptr;
    vt::RadioButton* rb_range = nullptr;
    vt::SingleLineEdit* sle_page_range = nullptr;
    vt::StaticText* st_1 = nullptr;
    vt::StaticText* st_2 = nullptr;
    vt::GroupBox* gb_2 = nullptr;
    vt::StaticText* st_3 = nullptr;
    vt::EditMask* em_copy = nullptr;
    vt::CommandButton* cb_1 = nullptr;
    vt::CommandButton* cb_2 = nullptr;

    int ii_print_mode = 1;
    std::string is_print_range;
    int ii_print_copies = 1;

  private:
    // The checks of the range text and of the copies; false after the message has been shown.
    bool checkRange();
    bool checkCopies();

    bool answered_ = false;
    std::string refusedRange_;  // the range text whose refusal was shown as the field was left
};
