/*
 * Turns a kind's stored settings and the server clock into a range of due dates.
 * reminder_window_of reads the row first and asks the clock only when that worked. Both reads
 * share sqlca, and a failure of either goes through report_read_failure and comes back as nullopt.
 */
#include "reminder_settings.h"

#include "f_dberror_box.h"
#include "f_serverdatetime.h"
#include "sql/transaction.h"
#include "window/dialogs.h"

namespace {

// Shows the failed read (unless the caller has shown one already) and ends the read's unit of work, so the
// failure does not hold back a later save.
void report_read_failure(bool report) {
    vt::Transaction& tx = vt::sqlca();
    // Copied before the rollback, which is a database call of its own and could replace the text.
    const std::string text = tx.SQLErrText;
    tx.rollback();
    if (report) f_dberror_box(text);
}

}  // namespace

std::optional<reminder_setting> reminder_setting_of(long id, bool report) {
    reminder_setting setting;
    const long code = vt::sqlca().selectInto("select io , shu from b_tx where id = :id", {vt::Value(id)},
                                             {&setting.io, &setting.shu});
    if (code == -1) {
        report_read_failure(report);
        return std::nullopt;
    }
    // Any code but 0 and -1 means no row: an answer, not a failure.
    setting.found = code == 0;
    return setting;
}

bool reminder_switched_on(const vt::Value& io) {
    return io.isNull() || io.toString() == "t";
}

std::optional<reminder_window> reminder_window_of(long id, bool report) {
    const std::optional<reminder_setting> setting = reminder_setting_of(id, report);
    if (!setting) return std::nullopt;
    std::optional<vt::DateTime> now;
    if (f_serverdatetime(now) != 1) {
        report_read_failure(report);
        return std::nullopt;
    }
    reminder_window window;
    window.io = setting->io;
    if (!setting->found) {
        window.days = 0;
    } else if (!setting->shu.isNull()) {
        window.days = setting->shu.toInt64();
    }
    // Tests whether a count is present, not its value: 0 days goes on and gives today.
    if (!window.days) return window;
    const vt::Date today = now->date();
    window.start = vt::DateTime(today, vt::Time());
    // One microsecond short of a full day: with 2 days on the 10th, the range ends on the 12th at
    // 23:59:59.999999.
    window.end = vt::DateTime(today.addDays(*window.days), vt::Time::fromMicroseconds(86'400'000'000LL - 1));
    return window;
}
