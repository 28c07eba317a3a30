/*
 * Stops unless the month is December, then has reminder_writer::generate word a line from each
 * inspection's kind, passed through captured locals.
 */
#include "of_tixing_nianshen.h"

#include <string>

#include "reminder_writer.h"

void of_tixing_nianshen(long ll_fapiaohao, const vt::Date& ld_shijian) {
    const std::string ls_toyear = std::to_string(ld_shijian.year());
    if (ld_shijian.month() != 12) return;
    int32_t ll_id = 0;
    int32_t ll_leixing = 0;
    // Rows are matched by niandu alone, with no expiry date read. The id is fetched but not
    // worded; its target stays because the targets follow the select list's order.
    reminder_writer::generate(
        ll_fapiaohao, "cheliang_nianshen", "niandu = :niandu", {vt::Value(ld_shijian.year())},
        "select id, leixing from cheliang_nianshen where danganhao = :danganhao and bz_zuofei = 0 "
        "and niandu = :niandu order by id",
        {&ll_id, &ll_leixing}, [&] {
            return reminder_writer::kindName(
                       "select nianshenleixing from cheliang_nianshenleixing where id = :id", ll_leixing) +
                   "于" + ls_toyear + "年12月底过期";
        });
}
