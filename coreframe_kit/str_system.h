// str_system: the session record, who is signed in. The host program fills the one global copy str_sys at
// log-in; after that it stays unchanged for the rest of the session and everything else only reads it.
#pragma once

#include <string>

// The session record. A plain value: copied on assignment, every field starts empty. Texts are UTF-8.
struct str_system {
    std::string systemname;
    std::string ver;
    std::string userid;    // the operator's code: t_user.u_id of the signed-in operator
    std::string username;  // the operator's name
    std::string usercorp;
    std::string dbver;
    std::string usercode;
    std::string mdbh;  // the operator's t_user.mdbh
    std::string xzbh;
};

// The session record of this running program. Written once by the host's log-in (userid, username and
// mdbh before the main window opens); read on the user-interface thread only.
extern str_system str_sys;
