/*
 * The shorter overload runs the other on sqlca; the clock is read into a local, so only a select
 * returning 0 replaces the caller's value.
 */
#include "f_serverdatetime.h"

#include "sql/transaction.h"

int16_t f_serverdatetime(std::optional<vt::DateTime>& it_datetime) {
    return f_serverdatetime(vt::sqlca(), it_datetime);
}

int16_t f_serverdatetime(vt::Transaction& tx, std::optional<vt::DateTime>& it_datetime) {
    vt::DateTime ldt_read;
    if (tx.selectInto("select distinct getdate ( ) from sysobjects", {}, {&ldt_read}) == 0)
        it_datetime = ldt_read;
    const vt::DateTime ldt_limit(vt::ToDate("1990/1/1"), vt::ToTime("00:00:00"));
    if (!it_datetime) return -1;
    // A value kept after a failed read is judged too, so 1 does not prove a fresh reading.
    return *it_datetime > ldt_limit ? 1 : -1;
}
