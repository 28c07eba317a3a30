#include "voucher_save.h"

#include <string>

#include "arrears_change.h"
#include "next_key.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "voucher_generate.h"

namespace {

// The first line whose month a stored live line of its vehicle and fee kind already paid; 0 when none,
// -1 when the read failed.
long paidLine(vt::Transaction& tx, const vt::dw::DataStore& lines) {
    for (long row = 1; row <= lines.rowCount(); ++row) {
        const std::optional<int64_t> count =
            voucher_month_paid(tx, lines.getItem(row, "danganhao"), lines.getItem(row, "niandu"),
                               lines.getItem(row, "yuefen"), lines.getItem(row, "feiyongleixing"));
        if (!count) return -1;
        if (*count != 0) return row;
    }
    return 0;
}

}  // namespace

voucher_saved voucher_save(vt::Transaction& tx, vt::dw::DataStore& head, vt::dw::DataStore& lines,
                           vt::dw::DataStore& owing) {
    voucher_saved saved;
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kReceipts, {"fapiaomingxi", "fapiaohao"},
        [&]() -> std::optional<std::string> {
            const std::optional<long> next = next_key(tx, "fapiaomingxi", "fapiaohao");
            return next ? std::optional<std::string>(std::to_string(*next)) : std::nullopt;
        },
        [&](const std::string& number) {
            const long fapiaohao = std::stol(number);
            const long refused = paidLine(tx, lines);
            if (refused != 0) {
                saved.paidLine = refused > 0 ? refused : 0;
                return false;
            }
            // The arrears rows are numbered by the borrowing desk as well, under their own lock.
            if (tx.lockSeries(series::kArrearsLines) != 0) return false;
            const std::optional<long> firstLine = next_key(tx, "shoukuan", "id");
            const std::optional<long> arrearsId = next_key(tx, "qiankuanmingxi", "id");
            if (!firstLine || !arrearsId) return false;
            const long lastLine = *firstLine + lines.rowCount() - 1;
            head.setItem(1, "fapiaohao", vt::Value(fapiaohao));
            head.setItem(1, "pingzhenghao1", vt::Value(*firstLine));
            head.setItem(1, "pingzhenghao2", vt::Value(lastLine));
            if (head.update(true, false) != 1) return false;
            for (long row = 1; row <= lines.rowCount(); ++row) {
                lines.setItem(row, "id", vt::Value(*firstLine + row - 1));
                lines.setItem(row, "fapiaohao", vt::Value(fapiaohao));
            }
            if (lines.update(true, false) != 1) return false;
            if (owing.rowCount() < 1) return true;
            owing.setItem(1, "id", vt::Value(*arrearsId));
            owing.setItem(1, "fapiaohao", vt::Value(fapiaohao));
            // A vehicle that left the register has no arrears to move: the voucher is stored all the same.
            const vt::Value vehicle = owing.getItem(1, "danganhao");
            if (arrears_change(tx, static_cast<int32_t>(vehicle.isNull() ? 0 : vehicle.toInt64()),
                               owing.getItem(1, "qiankuan")) < 0)
                return false;
            return owing.update(true, false) == 1;
        });
    if (!stored || tx.commit() != 0) {
        if (saved.paidLine == 0) saved.error = tx.SQLErrText;
        tx.rollback();
        return saved;
    }
    for (vt::dw::DataStore* ds : {&head, &lines, &owing}) ds->resetUpdate();
    saved.fapiaohao = std::stol(*stored);
    return saved;
}
