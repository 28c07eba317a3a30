// w_sys_sms_setup: the account of the messaging gateway, row 101 of table_sms. The password is kept sealed
// (platform/secret.h) and never put into the window: a stored password shows as a fixed mask, which kept
// as it is keeps the stored password and typed over replaces it. 关闭 (Esc too) and every other way out
// ask the leave question while the boxes show other than what was read or stored.
#pragma once

#include <string>

#include "entry_boxes.h"
#include "window/window.h"

class w_sys_sms_setup : public vt::Window {
  public:
    vt::GroupBox* gb_1;
    vt::StaticText* st_1;
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_2;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;

    w_sys_sms_setup();

    // What the password field shows for a stored password.
    static constexpr const char* kStoredMask = "********";

    void wf_load();
    // Stores the account; answers whether it is stored.
    bool wf_save();

  private:
    entry_boxes boxes_;   // sle_1 and sle_2 as read or stored
    std::string stored_;  // the password column as read, sealed (or clear when stored before sealing)
};
