/*
 * Completes a reported accident case and stores it under a new number. accident_case_insert fills
 * the derived fields, then gives saveWithDocumentNumber two callbacks: one checks the picked
 * vehicle's plate and yields the number, the other writes the row under it. The flag renamed
 * carries the reason for a stop out of the first callback, since an empty result alone cannot tell
 * a changed plate from a failed read. The caller ends the unit of work and can pass the answer to
 * accident_case_failure_box.
 */
#include "accident_case.h"

#include "f_failure_box.h"
#include "f_getdate.h"
#include "next_key.h"
#include "plate_carried.h"
#include "policy_sql.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"

money_answer<long> accident_case_next_id(vt::Transaction& tx) {
    return next_key(tx, "baoxianchuxian", "id");
}

// Integer division gives the quarter: March is (3 - 1) / 3 + 1 = 1, April is (4 - 1) / 3 + 1 = 2
// and December is (12 - 1) / 3 + 1 = 4.
AccidentPeriod accident_period(const vt::Date& accident) {
    const long month = accident.month();
    return {accident.year(), month, (month - 1) / 3 + 1};
}

money_answer<long> accident_case_insert(vt::DataWindow& form, long row, const vt::DateTime& accident,
                                        const vt::DateTime& report, const std::optional<plate_read>& picked) {
    const AccidentPeriod period = accident_period(accident.date());
    form.setItem(row, "niandu", vt::Value(period.niandu));
    form.setItem(row, "yuefen", vt::Value(period.yuefen));
    form.setItem(row, "jidu", vt::Value(period.jidu));
    form.setItem(row, "chuxianriqi", vt::Value(accident));
    form.setItem(row, "baoanriqi", vt::Value(report));
    form.setItem(row, "bz_baoan", vt::Value(1));
    // A refusal returns before anything reaches the database, though the fields set above stay in
    // the row.
    if (form.acceptText() != 1) return money_result::refused({});
    vt::Transaction& tx = vt::sqlca();
    form.setTransObject(tx);
    // Another desk's plate change is told by the register: what it gave the vehicle when the clerk picked
    // it against what it gives now. The plate in the row is the clerk's to type over.
    const std::string key = vt::Trim(form.getItem(row, "danganhao").toString());
    // The plate is checked only while the row still names the picked vehicle. With id 57 picked, a
    // danganhao of "57" is checked, while "0" for a vehicle typed in is not. A null id or an empty
    // plate has nothing to compare and skips the check as well.
    const bool guarded = picked && !picked->vehicle.isNull() && !picked->plate.empty() &&
                         key == case_vehicle_key(static_cast<long>(picked->vehicle.toInt64()));
    bool renamed = false;
    const std::optional<std::string> stored = vt::saveWithDocumentNumber(
        tx, series::kAccidentCases, {"baoxianchuxian", "id"},
        [&]() -> std::optional<std::string> {
            if (guarded) {
                const std::optional<bool> changed = plate_changed(tx, {*picked});
                // No value means the register could not be read. renamed then stays false, so the
                // save ends as failed and not as changed.
                renamed = changed.value_or(false);
                if (!changed || renamed) return std::nullopt;
            }
            const money_answer<long> next = accident_case_next_id(tx);
            if (!next.ok()) return std::nullopt;
            return std::to_string(next.payload);
        },
        [&](const std::string& number) {
            // The row can take its id only here, because the number is not settled until the first
            // callback has run.
            form.setItem(row, "id", vt::Value(std::stol(number)));
            return form.update() == 1;
        });
    // Must be tested before the general failure below, which would otherwise report a changed
    // plate as a database error.
    if (!stored && renamed) {
        row_changed_message(tx);
        return money_result::changed();
    }
    if (!stored) return money_result::failed(tx);
    return {money_result::done(), std::stol(*stored)};
}

void accident_case_failure_box(const money_result& saved, const std::string& title,
                               const std::string& failed) {
    // The failure's report survives the rollback.
    if (!saved.ok() && saved.state != money_result::status::changed)
        f_failure_box(title, failed, vt::sqlca().SQLErrText);
}

// Each picker gives only its half: the first set to 12 March and the second to 14:30 make 12 March
// 14:30, whatever day the second one holds.
vt::DateTime picker_moment(const uo_comctl_datetime* date, const uo_comctl_datetime* time) {
    return vt::DateTime(vt::ToDate(f_getdate(date)), vt::ToTime(f_getdate(time)));
}

std::string case_vehicle_key(long vehicleId) {
    return std::to_string(vehicleId);
}
