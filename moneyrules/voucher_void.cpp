#include "voucher_void.h"

#include "arrears_change.h"
#include "dues_money.h"
#include "series_names.h"

money_result voucher_set_void(vt::Transaction& tx, int64_t fapiaohao, bool restore) {
    const vt::Value n(fapiaohao);
    const char* state = restore ? "bz_zuofei = 1" : "coalesce(bz_zuofei, 0) <> 1";
    // What the receipt's arrears rows hold is read under their lock, which a payment settling the
    // accrual's month holds too: a settling row written at another desk meanwhile goes with the receipt.
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    vt::Value vehicle, by;
    const long read = tx.selectInto(
        std::string("select danganhao, rtrim(caozuoyuan) from fapiaomingxi where fapiaohao = :n and ") +
            state,
        {n}, {&vehicle, &by});
    if (read < 0) return money_result::failed(tx);
    if (read == 100) return money_result::changed();
    const vt::Value target(restore ? 0 : 1);
    const money_result flagged = money_result::written(
        tx,
        tx.execute(std::string("update fapiaomingxi set bz_zuofei = :t where fapiaohao = :n and ") + state,
                   {target, n}));
    if (!flagged.ok()) return flagged;
    if (tx.execute("update shoukuan set bz_zuofei = :t where fapiaohao = :n and bz_guding = 0", {target, n}) <
        0)
        return money_result::failed(tx);
    // The arrears rows of the receipt follow it; the arrears move by what they hold.
    vt::Value held;
    if (tx.selectInto(
            std::string("select coalesce(sum(qiankuan), 0) from qiankuanmingxi where fapiaohao = :n "
                        "and ") +
                state,
            {n}, {&held}) < 0)
        return money_result::failed(tx);
    const vt::Decimal q = held.isNull() ? vt::Decimal(0) : held.toDecimal();
    if (tx.execute(std::string("update qiankuanmingxi set bz_zuofei = :t where fapiaohao = :n and ") + state,
                   {target, n}) < 0 ||
        (q != vt::Decimal(0) &&
         arrears_change(tx, static_cast<int32_t>(vehicle.isNull() ? 0 : vehicle.toInt64()),
                        vt::Value(restore ? q : -q))
                 .state == money_result::status::failed))
        return money_result::failed(tx);
    // The accrual's receipt comes back owing what its month owes now, after the payments made meanwhile.
    if (restore && !by.isNull() && by.toString() == "系统生成") return dues_settle_receipt(tx, fapiaohao);
    return money_result::done();
}

money_result voucher_purge_rows(vt::Transaction& tx, int64_t fapiaohao) {
    const vt::Value n(fapiaohao);
    if (tx.lockSeries(series::kArrearsLines) != 0) return money_result::failed(tx);
    int64_t isVoid = 0;
    if (tx.selectInto("select count(*) from fapiaomingxi where fapiaohao = :n and bz_zuofei = 1", {n},
                      {&isVoid}) < 0)
        return money_result::failed(tx);
    if (isVoid != 1) return money_result::changed();
    if (tx.execute("delete from qiankuanmingxi where fapiaohao = :n and bz_zuofei = 1", {n}) < 0 ||
        tx.execute("delete from shoukuan where fapiaohao = :n and bz_zuofei = 1", {n}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
