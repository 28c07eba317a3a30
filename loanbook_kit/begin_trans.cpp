/*
 * Opens a server transaction on the shared sqlca with two successive statements, leaving the
 * caller to end it.
 */
#include "begin_trans.h"

#include "sql/transaction.h"

void begin_trans() {
    vt::Transaction& sqlca = vt::sqlca();
    sqlca.execute("begin transaction action_begin");
    sqlca.execute("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
}
