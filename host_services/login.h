// The operator's log-in against t_user, without the window: the checks, the first password of the
// administrator, and filling the session record and operator globals.
//
// Rules of the accounts:
//   - an account logs in with its own password, which t_user.u_password keeps as a salted hash
//     (password.h); an unknown account and a wrong password give the same answer, so the log-in does not
//     tell which accounts exist;
//   - an account whose qx is "0" is barred;
//   - "admin" without a password (a new database) chooses one at its first log-in; any other account
//     without a password cannot log in until the administrator gives it one;
//   - the hidden built-in account has no password in t_user: it logs in only when a password for it is
//     set in the settings (app.ini, "Accounts"), which start-up keeps as a hash (sealPasswordSettings()).
// The typed password is compared and forgotten: gs_yhkl stays empty, and the password change checks the
// old password through verifyOperatorPassword() instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace vt {

class Transaction;

// The account the user lists hide; it has no password of its own in t_user.
inline constexpr std::string_view kHiddenAccount = "quimbel";
// The hidden account's password: empty (the default) keeps the account shut.
inline constexpr Setting kHiddenAccountPassword{"app.ini", "Accounts", "quimbel", ""};

enum class LoginResult {
    Ok,              // signed in (or, for the first password, stored)
    EmptyUser,       // no user id typed
    Refused,         // unknown account or wrong password
    Barred,          // qx = "0"
    NoPassword,      // the account has no password yet and is not the administrator
    ChoosePassword,  // the administrator has no password yet: ask for one
    DatabaseError,   // the lookup or the update failed; SQLErrText of the transaction tells why
};

// The operator's row, as the session needs it.
struct OperatorRow {
    std::string id;    // u_id as stored
    std::string name;  // u_name
    std::string mdbh;
};

// Checks `userId` (blanks around it ignored) and `password` against t_user on `tx`. Ends the read with a
// rollback so no unit of work stays open. On Ok fills `who`.
LoginResult checkLogin(Transaction& tx, std::string_view userId, std::string_view password, OperatorRow& who);

// Stores the administrator's first password (only while the row has none) and commits. Returns Ok, or
// Refused when the password is empty or the account already has one, or DatabaseError.
LoginResult setFirstPassword(Transaction& tx, std::string_view userId, std::string_view password,
                             OperatorRow& who);

// Fills str_sys and the operator globals for a signed-in operator. gs_yhkl is left empty.
void signIn(const OperatorRow& who);

// True when `typed` is the password of the operator signed in now (str_sys.userid). The read ends as
// endReading() says.
bool verifyOperatorPassword(Transaction& tx, std::string_view typed);

// Ends the unit of work of a window that has only read, so that no snapshot stays open; a unit of work
// that holds another window's changes not yet committed is left as it is, never rolled back.
void endReading(Transaction& tx);

// Turns a clear password written by hand into the hidden account's setting into its hash. Returns false
// when the ini file could not be written.
bool sealPasswordSettings();

}  // namespace vt
