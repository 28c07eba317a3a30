#include "u_transaction.h"

#include "platform/secret.h"
#include "window/dialogs.h"

namespace {

void failure(const std::string& text, const std::string& reason) {
    vt::MessageBox("失败信息", text + "\r\r" + vt::maskPasswords(reason), vt::MsgIcon::StopSign);
}

}  // namespace

bool u_transaction::uf_getdbpassword(const std::string& as_dbms, const std::string& as_servername,
                                     const std::string& as_db_name, const std::string& as_dbparm,
                                     std::string& as_login_id, std::string& as_password,
                                     std::string& as_userid, std::string& as_dbpass) {
    DBMS = as_dbms;
    ServerName = as_servername;
    Database = as_db_name;
    DBParm = as_dbparm;
    LogID = as_login_id;
    LogPass = as_password;
    AutoCommit = false;
    UserID = as_userid;
    DBPass = as_dbpass;
    connect();
    if (SQLCode.value_or(-1) != 0) {
        failure("无法连接资料库，请与系统管理员联系！原因是：", SQLErrText);
        return false;
    }
    std::string login, stored;
    selectInto("select db_login_id, db_password from sys_loginparameter where userid = :id", {as_login_id},
               {&login, &stored});
    bool found = SQLCode.value_or(-1) == 0;
    std::string reason = SQLErrText;
    std::string password = stored;
    if (found && vt::isSealedSecret(stored)) {
        std::string why;
        if (std::optional<std::string> clear = vt::openSecret(stored, &why)) {
            password = std::move(*clear);
        } else {
            found = false;
            reason = why;
        }
    }
    if (!found) failure("连接资料库配置错误，请与系统管理员联系！原因是：", reason);
    disconnect();
    if (!found) return false;
    as_login_id = login;
    as_password = password;
    return true;
}
