#include "fee_bill_number.h"

#include "series_names.h"
#include "sql/document_number.h"
#include "sql/transaction.h"

std::string fee_bill_series(const vt::Date& day, std::string_view userid) {
    return vt::String(vt::Value(day), "yyyymmdd") + std::string(userid);
}

std::optional<std::string> fee_bill_next_number(vt::Transaction& t, std::string_view userid,
                                                const vt::DateTime& billTime) {
    return vt::nextInSeries(t, "table_cheliangfeiyong_total", "收费编号",
                            fee_bill_series(billTime.date(), userid), 3);
}

std::string fee_bill_lock_name(const vt::Date& day, std::string_view userid) {
    return series::kFeeBills + fee_bill_series(day, userid);
}

std::optional<std::string> fee_bill_final_number(vt::Transaction& t, std::string_view userid,
                                                 const vt::DateTime& now) {
    if (t.lockSeries(fee_bill_lock_name(now.date(), userid)) != 0) return std::nullopt;
    return fee_bill_next_number(t, userid, now);
}
