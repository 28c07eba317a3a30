/*
 * Commits a rule's writes when it was done, otherwise rolls them back.
 */
#include "money_result.h"

money_result money_commit(vt::Transaction& tx, const money_result& result) {
    if (!result.ok()) {
        tx.rollback();
        return result;
    }
    if (tx.commit() != 0) {
        // Takes the error text from tx before the rollback uses tx again.
        const money_result failed = money_result::failed(tx);
        tx.rollback();
        return failed;
    }
    return result;
}
