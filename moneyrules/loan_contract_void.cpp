/*
 * Both functions put the expected bz_zuofei state into the where clause, so the check and the
 * write are one statement, and a contract not in that state comes back as changed instead of being
 * overwritten.
 */
#include "loan_contract_void.h"

#include "series_names.h"

money_result loan_contract_set_void(vt::Transaction& tx, const std::string& number, bool voiding) {
    if (number.empty()) return money_result::changed();
    const vt::Value from(voiding ? 0 : 1), to(voiding ? 1 : 0);
    return money_result::written(
        tx, tx.execute("update tb_xs_ajblb set bz_zuofei = :to where fds_ajbh = :no and bz_zuofei = :from",
                       {to, vt::Value(number), from}));
}

money_result loan_contract_purge(vt::Transaction& tx, const vt::Value& id, const vt::Value& code) {
    // The schedules' lock, as every rule writing a contract's schedule takes it before anything else.
    if (tx.lockSeries(series::kCarLoanSchedules) != 0) return money_result::failed(tx);
    const money_result purged = money_result::written(
        tx, tx.execute("delete from tb_xs_ajblb where id = :id and bz_zuofei = 1", {id}));
    // Stopping here keeps the schedule of a contract that is no longer void.
    if (!purged.ok()) return purged;
    // Only a negative answer fails: a contract without instalments is purged as well.
    if (tx.execute("delete from tb_xs_ajhkb where fds_ajbm = :code", {code}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
