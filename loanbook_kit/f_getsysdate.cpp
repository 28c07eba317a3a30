/*
 * Asks the server for its clock and drops the time, so 2024-03-05 14:20 becomes 2024-03-05 00:00.
 */
#include "f_getsysdate.h"

#include "sql/transaction.h"

vt::DateTime f_getsysdate() {
    vt::DateTime ldt_sysdate;  // 1900-01-01 00:00:00 until the server answers
    vt::sqlca().selectInto("select getdate ( ) from sysobjects ", {}, {&ldt_sysdate});
    return vt::DateTime(ldt_sysdate.date(), vt::Time());
}
