// u_transaction: the framework's transaction class. uf_getdbpassword connects this object with the given
// settings, reads the database login of a log-in id from sys_loginparameter through this same object,
// hands it back and disconnects. The stored password is a sealed secret (vt::openSecret); a value stored
// before sealing is handed back as it stands. Neither the password nor the login settings reach a
// message or a log.
#pragma once

#include <string>

#include "sql/transaction.h"

class u_transaction : public vt::Transaction {
  public:
    // True when the login was read: as_login_id and as_password then hold db_login_id and the clear
    // db_password. On failure a message titled "失败信息" says why and the arguments stay as they were.
    bool uf_getdbpassword(const std::string& as_dbms, const std::string& as_servername,
                          const std::string& as_db_name, const std::string& as_dbparm,
                          std::string& as_login_id, std::string& as_password, std::string& as_userid,
                          std::string& as_dbpass);
};
