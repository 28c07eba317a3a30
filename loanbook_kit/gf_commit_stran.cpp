/*
 * Ends the unit of work according to sqlca's latest SQLCode, so it belongs directly after the
 * statement whose outcome decides.
 */
#include "gf_commit_stran.h"

#include "sql/transaction.h"

void gf_commit_stran() {
    vt::Transaction& sqlca = vt::sqlca();
    if (sqlca.SQLCode.has_value() && *sqlca.SQLCode == 0) {
        sqlca.commit();
    } else {
        sqlca.rollback();
    }
}
