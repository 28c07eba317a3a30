#include "accident_case.h"

#include "f_getdate.h"
#include "next_key.h"
#include "policy_sql.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "uo_comctl_datetime.h"

money_answer<long> accident_case_next_id(vt::Transaction& tx) {
    return next_key(tx, "baoxianchuxian", "id");
}

AccidentPeriod accident_period(const vt::Date& accident) {
    const long month = accident.month();
    return {accident.year(), month, (month - 1) / 3 + 1};
}

money_answer<long> accident_case_insert(vt::DataWindow& form, long row, const vt::DateTime& accident,
                                        const vt::DateTime& report) {
    const AccidentPeriod period = accident_period(accident.date());
    form.setItem(row, "niandu", vt::Value(period.niandu));
    form.setItem(row, "yuefen", vt::Value(period.yuefen));
    form.setItem(row, "jidu", vt::Value(period.jidu));
    form.setItem(row, "chuxianriqi", vt::Value(accident));
    form.setItem(row, "baoanriqi", vt::Value(report));
    form.setItem(row, "bz_baoan", vt::Value(1));
    if (form.acceptText() != 1) return money_result::refused({});
    vt::Transaction& tx = vt::sqlca();
    form.setTransObject(tx);
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kAccidentCases, {"baoxianchuxian", "id"},
        [&]() -> std::optional<std::string> {
            const money_answer<long> next = accident_case_next_id(tx);
            if (!next.ok()) return std::nullopt;
            return std::to_string(next.payload);
        },
        [&](const std::string& number) {
            form.setItem(row, "id", vt::Value(std::stol(number)));
            return form.update() == 1;
        });
    if (!stored) return money_result::failed(tx);
    return {money_result::done(), std::stol(*stored)};
}

vt::DateTime picker_moment(const uo_comctl_datetime* date, const uo_comctl_datetime* time) {
    return vt::DateTime(vt::ToDate(f_getdate(date)), vt::ToTime(f_getdate(time)));
}

std::string case_vehicle_key(long vehicleId) {
    return std::to_string(vehicleId);
}
