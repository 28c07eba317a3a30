/*
 * The addition happens inside the update statement, so no earlier read of the counter can go
 * stale.
 */
#include "receipt_print_count.h"

money_result receipt_count_print(vt::Transaction& tx, int64_t fapiaohao) {
    if (tx.execute("update fapiaomingxi set bz_dayin = bz_dayin + 1 where fapiaohao = :f and bz_zuofei <> 1",
                   {vt::Value(fapiaohao)}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
