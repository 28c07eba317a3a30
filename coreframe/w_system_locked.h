// w_system_locked: holds the application while the operator is away. The frame was disabled by the opener;
// only the logged-in operator's password, checked through its stored hash, enables it again and closes
// this window. The window cannot be closed any other way.
#pragma once

#include "window/window.h"

class w_system_locked : public vt::Window {
  public:
    vt::RectangleControl* r_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::StaticText* st_1;
    vt::SingleLineEdit* sle_1;
    vt::CommandButton* cb_3;

    w_system_locked();

    // The unlock check of the typed password.
    void wf_change_kl2();

  private:
    bool unlocked_ = false;
};
