// What the receipt reminder generators share: the receipt's vehicle, the calendar month of a reference
// date, the kind names, the date text and the one way a reminder line is written into wenxintixing.
//
// Every generator runs in the caller's transaction on sqlca and never commits. A line is stored under the
// lock of the series "wenxintixing", which holds until the caller's unit of work ends, with the id after the
// highest stored; a line that still meets a stored id (written by a path that took no lock) is stored
// under the next one. So two workstations never store one id.
#pragma once

#include <functional>
#include <string>

#include "sql/transaction.h"
#include "value/value.h"

namespace reminder_writer {

// The vehicle id of a receipt; 0 when the receipt does not exist.
long vehicleOfReceipt(long ll_fapiaohao);
// The calendar month of a date: day 1 at 00:00:00 to its last day at 23:59:59.
struct Month {
    vt::DateTime start;
    vt::DateTime end;
};
Month monthOf(const vt::Date& ld_shijian);
// The date part of a datetime in the program's one default date format.
std::string dateText(const vt::DateTime& ldt);
// The name of an insurance kind as a policy row stores it: a kind code is looked up in vazarad_leixing;
// a kind stored by its name is that name. A code without a name row gives "".
std::string insuranceKindName(const std::string& ls_kind);
// The name of a kind from a code table (`select <column> from <table> where id = :id`); "" when missing.
std::string kindName(const char* select, long ll_leixing);
// Stores one live reminder line of a receipt under the next id, on `tx` or on sqlca. True when it was
// stored; otherwise the unit of work has failed.
bool write(vt::Transaction& tx, long ll_fapiaohao, long ll_danganhao, const std::string& ls_miaoshu);
bool write(long ll_fapiaohao, long ll_danganhao, const std::string& ls_miaoshu);

// The steps every generator takes for a receipt: its vehicle; nothing when the vehicle has no live record
// in `table` or none that `due` (an extra condition on the vehicle's live rows, with `dueParams`) selects;
// else `cursor` (its first host variable the vehicle, then `dueParams`) is fetched into `into` row by row
// and each row gives one line made by `line`. Returns the text of the last line written, or "".
std::string generate(long ll_fapiaohao, const char* table, const char* due, const vt::Params& dueParams,
                     const char* cursor, const vt::Intos& into, const std::function<std::string()>& line);

}  // namespace reminder_writer
