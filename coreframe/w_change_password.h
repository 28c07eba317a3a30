// w_change_password: the logged-in operator changes his own password: the old one once, the new one twice.
// The old password is checked through the stored hash, the new one is stored hashed and logged in one
// transaction.
#pragma once

#include <string>

#include "window/window.h"

class w_change_password : public vt::Window {
  public:
    vt::RectangleControl* r_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::StaticText* st_1;
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_2;
    vt::StaticText* st_4;
    vt::SingleLineEdit* sle_3;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;

    w_change_password();

    // The change of the operator's password in t_user (the save button's).
    void wf_change_kl2();
    // The same for the operator's row of car_xt_czygl (callable by name; no control calls it).
    void wf_change_kl1();

  private:
    struct Target {
        std::string sql;      // the UPDATE, binding :h (the new hash) and :id
        std::string id;       // the row it changes
        std::string who;      // the log row's who
        bool hidden = false;  // the hidden account: its password lives in the settings
    };
    void change(const Target& target);
};
