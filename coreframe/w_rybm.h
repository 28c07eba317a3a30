// w_rybm: the list of operator accounts (all but the hidden one), edited in one grid. Deleting an account
// removes its menu and function rights in the same transaction; the administrator and the operator who
// is logged in cannot be deleted, nor barred, and the administrator's password cannot be emptied.
#pragma once

#include <string>

#include "w_jbxx.h"

class w_rybm : public w_jbxx {
  public:
    vt::SingleLineEdit* sle_1;
    vt::Picture* p_1;
    vt::StaticText* st_2;
    vt::StaticText* st_3;
    vt::GroupBox* gb_3;

    w_rybm();

  private:
    // The stored account of a row (its key as retrieved); empty for a row not saved yet.
    std::string storedAccount(long row) const;
    // False, after telling the user and making the row current, when the grid would bar the
    // administrator or the signed-in operator, or leave the administrator without a password: no one could
    // undo it, since only the administrator manages the accounts.
    bool savable();
    // False, after telling the user, when the account may not be deleted.
    bool deletable(const std::string& account) const;
    // Deletes the rights rows of `account` on sqlca: the SQLCode of the first failing statement, else 0.
    long deleteRights(const std::string& account) const;
};
