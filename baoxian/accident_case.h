// accident_case: the accident case row of baoxianchuxian and its one writer. A case is reported on one
// of the two report forms and then moves through its stages on the same row; the case number is the
// highest stored plus one, taken when the report is saved, under the lock of the case series, so two
// workstations never store one number (a number shown before the save is only provisional). The vehicle
// of a case is its register id written as plain digits in danganhao ("0" for a vehicle typed in).
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "money_result.h"
#include "plate_carried.h"
#include "sql/transaction.h"
#include "value/value.h"

class uo_comctl_datetime;

// The number the next case takes (next_key): the highest stored case number plus one, 1 when no stored
// number is above 0; failed, with the database's text for the window to show, when the read failed.
money_answer<long> accident_case_next_id(vt::Transaction& tx);

// The accident's year, month and quarter as the case keeps them.
struct AccidentPeriod {
    long niandu = 0, yuefen = 0, jidu = 0;
};
AccidentPeriod accident_period(const vt::Date& accident);

// Completes row `row` of a report form (d_vazarad_baoan) as reported at `report` for an accident at
// `accident` and inserts it under its final number, inside the caller's unit of work, which the caller
// then ends (money_commit). `picked` is the vehicle the clerk picked for the row and the plate the
// register gave it then; the row stores what the clerk left in its fields, a plate typed over included.
// Answers done with the number stored (also the row's id); refused when the form refused the entry (it
// told the clerk); changed, nothing stored, when the row still names the picked vehicle and the register
// gives that vehicle another plate now than when it was picked (changed at another desk since): the clerk
// is told once the caller's ROLLBACK has let go of the lock; failed when the lock, the read or the insert
// failed.
money_answer<long> accident_case_insert(vt::DataWindow& form, long row, const vt::DateTime& accident,
                                        const vt::DateTime& report, const std::optional<plate_read>& picked);

// Tells a report form's save that did not succeed: `failed` titled `title`, the database's reason beneath
// it, unless the save answered changed (already told).
void accident_case_failure_box(const money_result& saved, const std::string& title,
                               const std::string& failed);

// The moment made of the day of a date picker and the time of day of a time picker.
vt::DateTime picker_moment(const uo_comctl_datetime* date, const uo_comctl_datetime* time);

// The register's id of a vehicle written as a case keeps it: plain decimal digits.
std::string case_vehicle_key(long vehicleId);
