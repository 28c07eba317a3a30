#include "fee_bill_number.h"

#include "series_names.h"
#include "sql/document_number.h"
#include "sql/transaction.h"

std::string fee_bill_series(const vt::Date& day, std::string_view userid) {
    return vt::String(vt::Value(day), "yyyymmdd") + std::string(userid);
}

money_answer<std::string> fee_bill_next_number(vt::Transaction& t, std::string_view userid,
                                               const vt::DateTime& billTime) {
    std::optional<std::string> next = vt::nextInSeries(t, "table_cheliangfeiyong_total", "收费编号",
                                                       fee_bill_series(billTime.date(), userid), 3);
    if (!next) return money_result::failed(t);
    return {money_result::done(), std::move(*next)};
}

std::string fee_bill_lock_name(const vt::Date& day, std::string_view userid) {
    return series::kFeeBills + fee_bill_series(day, userid);
}

money_answer<std::string> fee_bill_final_number(vt::Transaction& t, std::string_view userid,
                                                const vt::DateTime& now) {
    if (t.lockSeries(fee_bill_lock_name(now.date(), userid)) != 0) return money_result::failed(t);
    return fee_bill_next_number(t, userid, now);
}
