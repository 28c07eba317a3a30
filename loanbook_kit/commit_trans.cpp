/*
 * Ends the server transaction by sending the commit as statement text through sqlca.
 */
#include "commit_trans.h"

#include "sql/transaction.h"

void commit_trans() {
    vt::sqlca().execute("commit transaction");
}
