#include "qiankuan_post.h"

#include "arrears_change.h"
#include "next_key.h"
#include "plate_carried.h"
#include "series_names.h"
#include "sql/document_number.h"

money_answer<long> qiankuan_post(vt::Transaction& tx, vt::dw::DataStore& buffer,
                                 const qiankuan_entry& entry) {
    const long month = entry.day.month();
    buffer.setTransObject(tx);
    buffer.setItem(1, "fapiaohao", vt::Value(0));
    buffer.setItem(1, "chehao", entry.plate);
    buffer.setItem(1, "danganhao", entry.vehicle);
    buffer.setItem(1, "niandu", vt::Value(static_cast<long>(entry.day.year())));
    buffer.setItem(1, "yuefen", vt::Value(month));
    buffer.setItem(1, "jidu", vt::Value((month - 1) / 3 + 1));
    buffer.setItem(1, "qiankuanleixing", vt::Value(2));
    buffer.setItem(1, "qiankuan", vt::Value(entry.amount));
    buffer.setItem(1, "qiankuanriqi", vt::Value(vt::DateTime(entry.day, entry.timeOfDay)));
    buffer.setItem(1, "beizhu", entry.remark);
    buffer.setItem(1, "caozuoyuan", vt::Value(entry.operatorName));
    buffer.setItem(1, "bz_zuofei", vt::Value(0));
    const bool backPayment = entry.amount.sign() < 0;
    buffer.setItem(1, "huikuan", vt::Value(backPayment && entry.remittance ? 1 : 0));
    buffer.setItem(1, "yijieqing", vt::Value(backPayment && entry.settled ? 1 : 0));

    // Both locks before the first read, in the order every desk takes them; the numbering takes the
    // documents' again, which its holder already has.
    if (tx.lockSeries(series::kBorrowings) != 0 || tx.lockSeries(series::kArrearsLines) != 0)
        return money_result::failed(tx);
    // The document names its vehicle by the plate the window read: one changed meanwhile at another desk
    // would leave it under a plate no vehicle carries. Nothing is stored then.
    if (const std::optional<bool> renamed =
            plate_changed(tx, {{entry.vehicle, entry.plateRead ? *entry.plateRead : entry.plate.toString()}});
        !renamed)
        return money_result::failed(tx);
    else if (*renamed)
        return money_result::changed();
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kBorrowings, {"qiankuanmingxi", "id2"},
        [&]() -> std::optional<std::string> {
            // The borrowings and back-payments number their documents apart from the other movements.
            return next_key_number(tx, "qiankuanmingxi", "id2", "qiankuanleixing = 2");
        },
        [&](const std::string& number) {
            // Every movement of the table shares the one series of ids, read under its lock taken above.
            const money_answer<long> id = next_key(tx, "qiankuanmingxi", "id");
            if (!id.ok()) return false;
            buffer.setItem(1, "id", vt::Value(id.payload));
            buffer.setItem(1, "id2", vt::Value(std::stol(number)));
            if (buffer.update(true, false) != 1) return false;
            return arrears_change(tx, static_cast<int32_t>(entry.vehicle.toInt64()), vt::Value(entry.amount))
                .ok();
        });
    if (!stored) return money_result::failed(tx);
    buffer.resetUpdate();
    return {money_result::done(), std::stol(*stored)};
}

money_result qiankuan_zuofei(vt::Transaction& tx, long id2, bool restore) {
    // The state the action changes: a void takes a document in force, a restore a void one.
    const char* state = restore ? "bz_zuofei = 1" : "bz_zuofei <> 1";
    const vt::Value n(id2);
    // Read under the lock every movement of the arrears rows takes.
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    vt::Value amount = vt::Value::null(vt::Type::Decimal);
    vt::Value vehicle = vt::Value::null(vt::Type::Long);
    const long read =
        tx.selectInto(std::string("select qiankuan, danganhao from qiankuanmingxi where id2 = :n "
                                  "and qiankuanleixing = 2 and ") +
                          state,
                      {n}, {&amount, &vehicle});
    if (read == 100) return money_result::changed();
    // Guarded by the state as well, so that two clerks cannot move the arrears of one document twice.
    if (read != 0) return money_result::failed(tx);
    const money_result flagged = money_result::written(
        tx, tx.execute(std::string("update qiankuanmingxi set bz_zuofei = :t where id2 = :n and "
                                   "qiankuanleixing = 2 and ") +
                           state,
                       {vt::Value(restore ? 0 : 1), n}));
    if (!flagged.ok()) return flagged;
    const vt::Decimal q = amount.isNull() ? vt::Decimal(0) : amount.toDecimal();
    if (!arrears_change(tx, static_cast<int32_t>(vehicle.isNull() ? 0 : vehicle.toInt64()),
                        vt::Value(restore ? q : -q))
             .ok())
        return money_result::failed(tx);
    return money_result::done();
}
