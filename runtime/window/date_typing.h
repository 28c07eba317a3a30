// How the clerk's keys fill a date or a time: a date typed whole is the date taken, with or without its
// separators ("2027-01-15", "20270115"), from wherever the typing started (a click on a part, Ctrl+A, the
// field reached by Tab); a key that would make the entry no date (a 13th month, a 30th of February) is
// refused: the field goes back to what it held when the typing started and the clerk is told (by a data
// window as of any value of the wrong type). One reader of the keys for every editor of a date: the date
// picker, a window's date edit mask (`typeDatesWhole`) and a data window's date mask (`readTypedDate`,
// which the data window's editor shows in its mask).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class QDateTimeEdit;

namespace vt {

class Control;

// A part of a date or a time that the clerk types digits into, in the order of their values.
enum class DatePart { Year, Month, Day, Hour, Minute, Second };

// The most digits a part takes: 4 for the year, 2 for the others.
int digitsOf(DatePart part);
// The part's value in `moment` (its year, its month, ...).
int valueOf(DatePart part, const QDateTime& moment);

// Whether `c` typed into a date field of format or mask `format` separates its parts: "-/.: " and the
// format's own literals ("年", "月").
bool separatesDateParts(QChar c, const QString& format);

// What an entry typed into a date or time field makes of it.
struct DateReading {
    QDateTime taken;             // the value the entry makes over the one the field held when it began
    int from = 0;                // the part the entry was read from: where it began, or the first part
    int next = 0;                // the part the next digit goes to
    std::vector<bool> held;      // each part that holds a value of the entry's own (a whole year, a month)
    std::vector<QString> typed;  // the digits each part took
};

// Reads `entry`, the digits and separators typed since the typing began, into `parts` from part `from`
// on, over `base`: each part takes its digits and moves on when full, a separator ends the part it
// follows; a part begun and not full shows what it holds so far where that is a value already (a month's
// "1"), and a part not typed keeps the base's (a day the new month lacks: its last). An entry that is a
// whole date from the first part (a year, a month and a day typed whole) is that date; one that makes
// no date from `from` (a year read as a month, a date's separator "-", "/" or "." among the time, past
// the last part) is read again from the first part, as a whole date typed after a click on a later part;
// digits past a last part typed whole type nothing. None when the entry makes no date either way, or a
// date outside [`earliest`, `latest`] where they are given.
std::optional<DateReading> readTypedDate(const std::vector<DatePart>& parts, const QString& entry, int from,
                                         const QDateTime& base, const QDateTime& earliest = {},
                                         const QDateTime& latest = {});

// Puts the typing rules on `edit`, whose keys `control` reports; Tab and Shift+Tab leave the field as they
// leave any other, empty ("[NONE]") or not. Installed before the control's own event bridge, so that the
// control's key events hear every key first.
void typeDatesWhole(QDateTimeEdit* edit, Control* control);

}  // namespace vt
