// The reminder settings of one kind as every reminder reads them: its row of b_tx by id, whether the kind is
// switched on, and the window of days a list of that kind covers.
//
// The window runs from the server's date at 00:00:00 to the last instant of the day `shu` days later, so
// everything due at any time of that day is inside; the lists compare their due dates with both ends
// inclusive. A kind without a row looks 0 days ahead (today only); a null `shu` gives no window, and its
// list stays empty. A failed read of the settings or of the server clock is shown as the database error
// report (unless `report` is false: a caller that reads several kinds shows its first failure only) and
// gives nothing, so a failure never looks like "nothing due".
#pragma once

#include <cstdint>
#include <optional>

#include "value/value.h"

// The row of b_tx of one kind.
struct reminder_setting {
    bool found = false;  // the kind has a row
    vt::Value io;        // on/off flag as stored; null when the row is missing
    vt::Value shu;       // days ahead, for kind 105 the year; null when the row is missing
};

// Reads the row of kind `id` on sqlca; none when the read failed (reported).
std::optional<reminder_setting> reminder_setting_of(long id, bool report = true);

// Whether a kind is switched on: its flag is exactly "t", or null. Any other value ("f", "T", ...) is off.
bool reminder_switched_on(const vt::Value& io);

// The due-date range of one kind.
struct reminder_window {
    vt::Value io;                 // the kind's flag, for the lists that honour it
    std::optional<int64_t> days;  // N: 0 for a missing row, none for a null shu (no range)
    vt::DateTime start, end;      // the range, both ends inclusive; meaningful only with `days`
};

// The range a list of kind `id` covers, from its settings row and the server clock; none when a read
// failed (reported).
std::optional<reminder_window> reminder_window_of(long id, bool report = true);
