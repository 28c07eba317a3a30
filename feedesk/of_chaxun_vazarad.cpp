/*
 * Composes the text from two reads on the shared sqlca: an aggregate for the earliest expiry, then
 * a cursor over the kinds in id order.
 */
#include "of_chaxun_vazarad.h"

#include "reminder_writer.h"
#include "sql/transaction.h"

std::string of_chaxun_vazarad(const std::string& ls_baoxiandanhao) {
    vt::Transaction& sqlca = vt::sqlca();
    vt::DateTime ldt_shixiaoriqi;  // the initial value when the policy has no live row
    sqlca.selectInto(
        "select min(shixiaoriqi) from baoxianmingxi where baoxiandanhao = :danhao and bz_zuofei = 0",
        {ls_baoxiandanhao}, {&ldt_shixiaoriqi});

    std::string ls_list;
    // Kinds are not made distinct, so two live rows of one kind name it twice.
    auto kinds = sqlca.declareCursor(
        "select baoxianleixing from baoxianmingxi where baoxiandanhao = :danhao and bz_zuofei = 0 order by "
        "id",
        {ls_baoxiandanhao});
    kinds->open();
    std::string ls_kind;
    // Any nonzero answer ends the loop, a failed fetch as well as the end of the rows.
    while (kinds->fetch({&ls_kind}) == 0) {
        if (!ls_list.empty()) ls_list += ",";
        ls_list += reminder_writer::insuranceKindName(ls_kind);
    }
    kinds->close();
    return "保单:" + ls_baoxiandanhao + "于" + reminder_writer::dateText(ldt_shixiaoriqi) + "到期,投保险种[" +
           ls_list + "]";
}
