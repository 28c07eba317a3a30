/*
 * Sends one fixed rollback statement, naming action_begin, through the shared sqlca.
 */
#include "rollback_trans.h"

#include "sql/transaction.h"

void rollback_trans() {
    vt::sqlca().execute("rollback transaction action_begin");
}
