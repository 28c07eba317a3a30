#include "loan_contract_void.h"

money_result loan_contract_set_void(vt::Transaction& tx, const std::string& number, bool voiding) {
    if (number.empty()) return money_result::changed();
    const vt::Value from(voiding ? 0 : 1), to(voiding ? 1 : 0);
    const long rc =
        tx.execute("update tb_xs_ajblb set bz_zuofei = :to where fds_ajbh = :no and bz_zuofei = :from",
                   {to, vt::Value(number), from});
    if (rc < 0) return money_result::failed(tx);
    if (rc != 0 || tx.SQLNRows < 1) return money_result::changed();
    return money_result::done();
}

money_result loan_contract_purge(vt::Transaction& tx, const vt::Value& id, const vt::Value& code) {
    const long rc = tx.execute("delete from tb_xs_ajblb where id = :id and bz_zuofei = 1", {id});
    if (rc < 0) return money_result::failed(tx);
    if (rc != 0 || tx.SQLNRows != 1) return money_result::changed();
    if (tx.execute("delete from tb_xs_ajhkb where fds_ajbm = :code", {code}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
