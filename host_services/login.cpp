// The log-in checks on t_user. Every statement binds its values; the stored passwords are only ever
// compared through verifyPassword().
#include "login.h"

#include "host_globals.h"
#include "password.h"
#include "sql/transaction.h"
#include "window/registry.h"

namespace vt {
namespace {

constexpr std::string_view kAdmin = "admin";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct UserRow {
    OperatorRow op;
    Value password;
    Value qx;
};

// Reads the row of `id`: 0 found, 100 none, -1 error.
long readUser(Transaction& tx, std::string_view id, UserRow& row) {
    Value uid, name, mdbh;
    long rc = tx.selectInto("select u_id, u_name, mdbh, u_password, qx from t_user where u_id = :id",
                            {Value(std::string(id))}, {&uid, &name, &mdbh, &row.password, &row.qx});
    if (rc == 0) {
        row.op.id = uid.isNull() ? std::string(id) : uid.toString();
        row.op.name = name.isNull() ? std::string() : name.toString();
        row.op.mdbh = mdbh.isNull() ? std::string() : mdbh.toString();
    }
    return rc;
}

bool isHidden(const std::string& storedId) {
    return storedId == kHiddenAccount;
}

}  // namespace

LoginResult checkLogin(Transaction& tx, std::string_view userId, std::string_view password,
                       OperatorRow& who) {
    std::string_view id = trimmed(userId);
    if (id.empty()) return LoginResult::EmptyUser;
    UserRow row;
    long rc = readUser(tx, id, row);
    std::string error = tx.SQLErrText;
    tx.rollback();
    if (rc == -1) {
        tx.SQLErrText = error;
        return LoginResult::DatabaseError;
    }
    if (rc == 100) return LoginResult::Refused;

    std::string stored = row.password.isNull() ? std::string() : row.password.toString();
    if (isHidden(row.op.id)) stored = setting(kHiddenAccountPassword);
    if (stored.empty()) {
        // No password: the hidden account stays shut, the administrator chooses one, others wait for one.
        if (isHidden(row.op.id)) return LoginResult::Refused;
        if (row.op.id != kAdmin) return LoginResult::NoPassword;
        if (!row.qx.isNull() && row.qx.toString() == "0") return LoginResult::Barred;
        return LoginResult::ChoosePassword;
    }
    if (!verifyPassword(password, stored)) return LoginResult::Refused;
    if (!row.qx.isNull() && row.qx.toString() == "0") return LoginResult::Barred;
    who = row.op;
    return LoginResult::Ok;
}

LoginResult setFirstPassword(Transaction& tx, std::string_view userId, std::string_view password,
                             OperatorRow& who) {
    std::string_view id = trimmed(userId);
    if (password.empty() || id.empty()) return LoginResult::Refused;
    UserRow row;
    long rc = readUser(tx, id, row);
    if (rc != 0) {
        std::string error = tx.SQLErrText;
        tx.rollback();
        tx.SQLErrText = error;
        return rc == 100 ? LoginResult::Refused : LoginResult::DatabaseError;
    }
    // The look-up ignores case, as every log-in does: the account found is the one that must be the
    // administrator's, whatever case was typed.
    if (row.op.id != kAdmin) {
        tx.rollback();
        return LoginResult::Refused;
    }
    // Only a row without a password takes a first one; the condition is repeated in the UPDATE so two
    // workstations cannot both set it.
    rc = tx.execute(
        "update t_user set u_password = :h where u_id = :id and (u_password is null or u_password = '')",
        {Value(hashPassword(password)), Value(row.op.id)});
    if (rc == -1) {
        std::string error = tx.SQLErrText;
        tx.rollback();
        tx.SQLErrText = error;
        return LoginResult::DatabaseError;
    }
    if (tx.rowChanged()) {
        tx.rollback();
        return LoginResult::Refused;
    }
    if (tx.commit() != 0) return LoginResult::DatabaseError;
    who = row.op;
    return LoginResult::Ok;
}

void signIn(const OperatorRow& who) {
    str_sys.userid = who.id;
    str_sys.username = who.name;
    str_sys.mdbh = who.mdbh;
    str_sys.usercode = who.id;
    GlobalStore& g = globals();
    g.set("gs_userid", Value(who.id));
    g.set("gs_yhmc", Value(who.name));
    g.set("gs_操作员姓名", Value(who.name));
    g.set("ls_czymc", Value(who.name));
    g.set("g_ry_code", Value(who.id));
    g.set("gs_yhkl", Value(std::string()));
}

bool verifyOperatorPassword(Transaction& tx, std::string_view typed) {
    if (str_sys.userid.empty()) return false;
    if (isHidden(str_sys.userid)) return verifyPassword(typed, setting(kHiddenAccountPassword));
    Value stored;
    long rc =
        tx.selectInto("select u_password from t_user where u_id = :id", {Value(str_sys.userid)}, {&stored});
    endReading(tx);
    return rc == 0 && !stored.isNull() && verifyPassword(typed, stored.toString());
}

bool sealPasswordSettings() {
    std::string value = setting(kHiddenAccountPassword);
    if (value.empty() || isPasswordHash(value)) return true;
    return setSetting(kHiddenAccountPassword, hashPassword(value)) == 1;
}

void endReading(Transaction& tx) {
    if (!tx.holdsUncommittedWork()) tx.rollback();
}

}  // namespace vt
