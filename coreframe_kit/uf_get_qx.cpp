/*
 * Lets "admin" through by the global gs_userid, not by as_uid, before any database access;
 * otherwise one query decides, with ls_qx starting as empty text so that an unfilled value grants
 * nothing.
 */
#include "uf_get_qx.h"

#include <string>

#include "sql/transaction.h"
#include "window/window.h"

int uf_get_qx(std::string_view as_uid, std::string_view as_xm) {
    const vt::Value userid = vt::globals().get("gs_userid");
    if (!userid.isNull() && userid.toString() == "admin") return 1;

    vt::Value ls_qx{std::string()};
    vt::sqlca().selectInto("select qx from tsqx where yhbh = :as_uid and xm = :as_xm",
                           {vt::Value(as_uid), vt::Value(as_xm)}, {&ls_qx});
    if (ls_qx.isNull()) return 0;
    return ls_qx.toString() == "1" ? 1 : 0;
}
