#include "receipt_print_count.h"

std::optional<std::string> receipt_count_print(vt::Transaction& tx, int64_t fapiaohao) {
    if (tx.execute("update fapiaomingxi set bz_dayin = bz_dayin + 1 where fapiaohao = :f and bz_zuofei <> 1",
                   {vt::Value(fapiaohao)}) < 0 ||
        tx.commit() != 0) {
        const std::string error = tx.SQLErrText;
        tx.rollback();
        return error;
    }
    return std::nullopt;
}
