#include "loan_due_months.h"

namespace {

// yyyymm of a date, as a number: 201302.
int yearMonth(const vt::Date& d) {
    return d.year() * 100 + d.month();
}

}  // namespace

std::optional<std::vector<loan_due_month>> loan_due_months(vt::Transaction& t, const vt::DateTime& first,
                                                           int day, size_t count, std::string& failed) {
    std::vector<loan_due_month> months;
    if (count == 0) return months;
    // Each month's first day, its day `day`, and the day before the next month's first, a row per month.
    const std::string sql =
        "with n (i) as (select 0 union all select i + 1 from n where i < :last) "
        "select n.i, dateadd(mm, n.i, :first), dateadd(dd, :day, dateadd(mm, n.i, :first)), "
        "dateadd(dd, -1, dateadd(mm, n.i + 1, :first)) from n cross join tb_gy_xtcsb order by n.i";
    bool ok = true;
    t.query(sql,
            {vt::Value(static_cast<long long>(count - 1)), vt::Value(first),
             vt::Value(static_cast<long long>(day - 1))},
            nullptr, [&](const std::vector<vt::Value>& row) {
                ok = ok && months.size() < count && !row[1].isNull() && !row[2].isNull() && !row[3].isNull();
                if (!ok) return false;
                const vt::DateTime start = row[1].toDateTime(), due = row[2].toDateTime();
                months.push_back(
                    {start, yearMonth(due.date()) > yearMonth(start.date()) ? row[3].toDateTime() : due});
                return true;
            });
    // One row a month: none when the parameter table holds no row, too many when it holds several.
    if (!ok || t.SQLCode.value_or(-1) == -1 || months.size() != count) {
        failed = sql;
        return std::nullopt;
    }
    return months;
}
