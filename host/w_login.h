// w_login: the log-in window. The operator types the account and the password; OK checks them against
// t_user (login.h). On success the session record and the operator globals are filled, the frame opens
// and the window closes; cancelling closes it and, with no other window open, ends the program. An
// administrator without a password (a new database) is asked to choose one, typed twice.
#pragma once

#include "login.h"
#include "window/window.h"

namespace vt {

class w_login : public Window {
  public:
    StaticText* st_userid;
    SingleLineEdit* sle_userid;
    StaticText* st_password;
    SingleLineEdit* sle_password;
    StaticText* st_confirm;
    SingleLineEdit* sle_confirm;
    CommandButton* cb_ok;
    CommandButton* cb_cancel;

    w_login();

    // True while the window asks the administrator for a first password.
    bool choosingPassword() const { return choosing_; }

  private:
    void wf_login();
    void wf_choose_password();
    void wf_signed_in(const OperatorRow& who);

    bool choosing_ = false;
};

}  // namespace vt
