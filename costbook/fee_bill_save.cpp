#include "fee_bill_save.h"

#include <cstdint>
#include <optional>

#include "arrears_change.h"
#include "dwmodel/datastore.h"
#include "fee_bill_number.h"
#include "fee_ledger_posting.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "sql/transaction.h"

namespace {

// The ledger rows and the arrears movement of every line of a new bill: done or failed.
money_result postLines(vt::Transaction& t, const vt::dw::DataStore& head, const vt::dw::DataStore& lines,
                       const fee_bill_policy& policy) {
    const fee_ledger_bill bill{head.getItem(1, "车主姓名"), head.getItem(1, "车牌号"),
                               head.getItem(1, "收费编号"), head.getItem(1, "收费时间")};
    // The vehicle whose arrears move; a plate no vehicle carries moves nothing.
    std::optional<int32_t> vehicle;
    if (policy.moves_arrears) {
        int32_t id = 0;
        const long rc =
            t.selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {bill.plate}, {&id});
        if (rc < 0) return money_result::failed(t);
        if (rc == 0) vehicle = id;
    }
    for (long i = 1; i <= lines.rowCount(); ++i) {
        const vt::Value carried = lines.getItem(i, "应收欠款");
        const vt::Value balance = lines.getItem(i, "欠款余额");
        if (money_result r = fee_ledger_post(t, bill, lines.getItem(i, "费用名称"), carried, balance);
            !r.ok())
            return r;
        if (!vehicle || carried.isNull()) continue;
        const vt::Decimal after = balance.isNull() ? vt::Decimal(0) : balance.toDecimal();
        if (arrears_change(t, *vehicle, vt::Value(after - carried.toDecimal())).state ==
            money_result::status::failed)
            return money_result::failed(t);
    }
    return money_result::done();
}

}  // namespace

long fee_bill_underpaid_line(const vt::dw::DataStore& lines) {
    for (long i = 1; i <= lines.rowCount(); ++i) {
        const vt::Value paid = lines.getItem(i, "本次实收");
        const vt::Value carried = lines.getItem(i, "应收欠款");
        if (!paid.isNull() && !carried.isNull() && paid.toDecimal() < carried.toDecimal()) return i;
    }
    return 0;
}

money_result fee_bill_save(vt::Transaction& t, vt::dw::DataStore& head, vt::dw::DataStore& lines,
                           bool newBill, const fee_bill_policy& policy, const std::string& userid) {
    if (!newBill) {
        // The header's update states the values the form read: one changed meanwhile is not overwritten.
        const money_result header = row_update(head, t);
        if (!header.ok()) return header;
        if (lines.update() == 1) return money_result::done();
        return money_result::failed(t);
    }
    vt::DateTime now;
    if (t.selectInto("select getdate ( ) from sysobjects", {}, {&now}) != 0) return money_result::failed(t);
    // The header is the numbered row: written first, so that a number another desk stored meanwhile is
    // met before anything else of the bill is written.
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        t, fee_bill_lock_name(now.date(), userid), {"table_cheliangfeiyong_total", "收费编号"},
        [&]() -> std::optional<std::string> {
            // A bill that moves the arrears finds its vehicle by plate: under the arrears rows' lock, which
            // a plate change takes too, so that a plate changed at another desk meanwhile is waited for and
            // then either carries the bill's rows or leaves its vehicle unmoved, as one after the other.
            if (policy.moves_arrears && t.lockSeries(series::kArrearsLines) != 0) return std::nullopt;
            money_answer<std::string> next = fee_bill_next_number(t, userid, now);
            if (!next.ok()) return std::nullopt;
            return std::move(next.payload);
        },
        [&](const std::string& number) {
            head.setItem(1, "收费编号", vt::Value(number));
            head.setItem(1, "收费时间", vt::Value(now));
            head.setItem(1, "制单人", vt::Value(userid));
            for (long i = 1; i <= lines.rowCount(); ++i) lines.setItem(i, "收费编号", vt::Value(number));
            return head.update() == 1 && postLines(t, head, lines, policy).ok() && lines.update() == 1;
        });
    if (stored) return money_result::done();
    return money_result::failed(t);
}
