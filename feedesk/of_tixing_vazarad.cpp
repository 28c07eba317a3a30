/*
 * Has reminder_writer::generate go through the policies expiring in the month, taking each line's
 * text from of_chaxun_vazarad.
 */
#include "of_tixing_vazarad.h"

#include "of_chaxun_vazarad.h"
#include "reminder_writer.h"

std::string of_tixing_vazarad(long ll_fapiaohao, const vt::Date& ld_shijian) {
    const reminder_writer::Month month = reminder_writer::monthOf(ld_shijian);
    std::string ls_baoxiandanhao;
    // Grouping by policy number gives a policy with several matching rows a single line, whose
    // text still lists its live kinds expiring in other months.
    return reminder_writer::generate(
        ll_fapiaohao, "baoxianmingxi", "shixiaoriqi >= :kaishi and shixiaoriqi <= :jieshu",
        {vt::Value(month.start), vt::Value(month.end)},
        "select baoxiandanhao from baoxianmingxi where danganhao = :danganhao and bz_zuofei = 0 "
        "and shixiaoriqi >= :kaishi and shixiaoriqi <= :jieshu group by baoxiandanhao order by baoxiandanhao",
        {&ls_baoxiandanhao}, [&] { return of_chaxun_vazarad(ls_baoxiandanhao); });
}
