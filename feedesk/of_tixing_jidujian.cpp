/*
 * Gives reminder_writer::generate a table, an expiry condition, a row query and a callback that
 * words the line. The query's columns reach the callback through the two locals it captures by
 * reference.
 */
#include "of_tixing_jidujian.h"

#include "reminder_writer.h"

std::string of_tixing_jidujian(long ll_fapiaohao, const vt::Date& ld_shijian) {
    const reminder_writer::Month month = reminder_writer::monthOf(ld_shijian);
    int32_t ll_leixing = 0;
    vt::DateTime ldt_shixiaoriqi;
    // The month condition stands both in the filter and in the row query; change them together, or
    // the two select different rows.
    return reminder_writer::generate(
        ll_fapiaohao, "cheliang_jidujian", "shixiaoriqi >= :kaishi and shixiaoriqi <= :jieshu",
        {vt::Value(month.start), vt::Value(month.end)},
        "select leixing, shixiaoriqi from cheliang_jidujian where danganhao = :danganhao and bz_zuofei = 0 "
        "and shixiaoriqi >= :kaishi and shixiaoriqi <= :jieshu order by id",
        {&ll_leixing, &ldt_shixiaoriqi}, [&] {
            return reminder_writer::kindName(
                       "select jidujianleixing from cheliang_jidujianleixing where id = :id", ll_leixing) +
                   "于" + reminder_writer::dateText(ldt_shixiaoriqi) + "过期";
        });
}
