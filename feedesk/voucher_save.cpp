#include "voucher_save.h"

#include <string>

#include "arrears_change.h"
#include "next_key.h"
#include "plate_carried.h"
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

// What the save reads under its locks, in one statement: the highest receipt number, how many stored
// live lines paid a month of a line already (as voucher_month_paid counts them, over all lines), the
// highest line and arrears ids, and whether the voucher's vehicle carries another plate now than the one
// read for it (changed at another desk since the window read it).
struct under_locks {
    vt::Value receipt = vt::Value::null(vt::Type::Long), paid = vt::Value::null(vt::Type::Long),
              line = vt::Value::null(vt::Type::Long), arrears = vt::Value::null(vt::Type::Long),
              renamed = vt::Value::null(vt::Type::Long);
};

std::optional<under_locks> read_under_locks(vt::Transaction& tx, const vt::dw::DataStore& head,
                                            const vt::dw::DataStore& lines, const std::string& plateRead) {
    std::string paid = "0";
    vt::Params params;
    if (lines.rowCount() > 0) {
        paid = "(select count(*) from shoukuan where bz_zuofei <> 1 and (";
        for (long row = 1; row <= lines.rowCount(); ++row) {
            paid += (row > 1 ? " or " : "") + voucher_line_of_month(std::to_string(row));
            for (const char* column : {"danganhao", "niandu", "yuefen", "feiyongleixing"})
                params.push_back(lines.getItem(row, column));
        }
        paid += "))";
    }
    // The vehicle and the plate of the voucher, after the lines' values as the statement names them.
    const std::string renamed = plate_changed_count({{head.getItem(1, "danganhao"), plateRead}}, params);
    under_locks read;
    if (tx.selectInto("select " + next_key_highest("fapiaomingxi", "fapiaohao") + ", " + paid + ", " +
                          next_key_highest("shoukuan", "id") + ", " +
                          next_key_highest("qiankuanmingxi", "id") + ", " + renamed,
                      params, {&read.receipt, &read.paid, &read.line, &read.arrears, &read.renamed}) != 0)
        return std::nullopt;
    return read;
}

}  // namespace

money_answer<voucher_stored> voucher_save(vt::Transaction& tx, vt::dw::DataStore& head,
                                          vt::dw::DataStore& lines, vt::dw::DataStore& owing,
                                          const std::optional<std::string>& plateRead,
                                          money_commit_ahead* commit) {
    voucher_stored saved;
    const std::string read = plateRead ? *plateRead : head.getItem(1, "chehao").toString();
    std::optional<std::string> stored;
    bool renamed = false;
    {
        // On a server the locks and the writes go out without waiting for each answer: the save reads
        // once under the locks, writes, and learns how the writes went with the release of its attempt,
        // or with the COMMIT where it carries the caller's.
        vt::Transaction::DeferredAnswers ahead(tx);
        // The receipts first, then the arrears rows, which the borrowing desk numbers as well: the order
        // every desk takes them in.
        std::optional<under_locks> first;
        if (tx.lockSeries(series::kReceipts) == 0 && tx.lockSeries(series::kArrearsLines) == 0)
            first = read_under_locks(tx, head, lines, read);
        if (first)
            stored = vt::saveWithDocumentNumber(
                tx, series::kReceipts, {"fapiaomingxi", "fapiaohao"},
                [&]() -> std::optional<std::string> {
                    if (first) return std::to_string(next_key_above(first->receipt));
                    return next_key_number(tx, "fapiaomingxi", "fapiaohao");
                },
                [&](const std::string& number) {
                    // An attempt after the first reads again what another path may have written.
                    std::optional<under_locks> now = first ? first : read_under_locks(tx, head, lines, read);
                    first.reset();
                    if (!now) return false;
                    const long fapiaohao = std::stol(number);
                    if (!now->renamed.isNull() && now->renamed.toInt64() != 0) {
                        renamed = true;
                        return false;
                    }
                    if (!now->paid.isNull() && now->paid.toInt64() != 0) {
                        const long refused = paidLine(tx, lines);
                        saved.paidLine = refused > 0 ? refused : 0;
                        return false;
                    }
                    const long firstLine = next_key_above(now->line);
                    const long arrearsId = next_key_above(now->arrears);
                    const long lastLine = firstLine + lines.rowCount() - 1;
                    head.setItem(1, "fapiaohao", vt::Value(fapiaohao));
                    head.setItem(1, "pingzhenghao1", vt::Value(firstLine));
                    head.setItem(1, "pingzhenghao2", vt::Value(lastLine));
                    if (head.update(true, false) != 1) return false;
                    for (long row = 1; row <= lines.rowCount(); ++row) {
                        lines.setItem(row, "id", vt::Value(firstLine + row - 1));
                        lines.setItem(row, "fapiaohao", vt::Value(fapiaohao));
                    }
                    if (lines.update(true, false) != 1) return false;
                    if (owing.rowCount() < 1) return true;
                    owing.setItem(1, "id", vt::Value(arrearsId));
                    owing.setItem(1, "fapiaohao", vt::Value(fapiaohao));
                    // A vehicle that left the register has no arrears to move: the voucher is stored all
                    // the same.
                    const vt::Value vehicle = owing.getItem(1, "danganhao");
                    if (arrears_change(tx, static_cast<int32_t>(vehicle.isNull() ? 0 : vehicle.toInt64()),
                                       owing.getItem(1, "qiankuan"))
                            .state == money_result::status::failed)
                        return false;
                    return owing.update(true, false) == 1;
                },
                5, commit != nullptr);
    }
    if (!stored) {
        if (saved.paidLine > 0) return {money_result::refused({}), saved};
        if (renamed) return {money_result::changed(), saved};
        return money_result::failed(tx);
    }
    if (commit) commit->sent = true;
    // Left uncommitted, the rows' flags come back when the unit of work rolls back.
    for (vt::dw::DataStore* ds : {&head, &lines, &owing}) ds->resetUpdate();
    saved.fapiaohao = std::stol(*stored);
    return {money_result::done(), saved};
}
