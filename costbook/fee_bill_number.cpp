/*
 * Formats and parses bill numbers through one prefix function, so that writing and reading agree.
 * To find the next number, the stored ones of the series are read, each is reduced to its
 * sequence, and the highest plus one is formatted. Nothing here locks or writes, so a number is
 * final only for a caller that holds the series lock.
 */
#include "fee_bill_number.h"

#include <algorithm>
#include <cstdio>

#include "sql/transaction.h"

namespace {

std::string seriesPrefix(const vt::Date& day, std::string_view userid) {
    return vt::String(vt::Value(day), "yyyymmdd") + std::string(userid);
}

}  // namespace

std::string fee_bill_number_after(long long highest, const vt::Date& day, std::string_view userid) {
    char sequence[24];
    std::snprintf(sequence, sizeof sequence, "%03lld", highest + 1);
    return seriesPrefix(day, userid) + sequence;
}

long long fee_bill_sequence_of(std::string_view number, const vt::Date& day, std::string_view userid) {
    const std::string prefix = seriesPrefix(day, userid);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);  // char columns pad
    // The like pattern also brings in longer operator codes: for "ab", a number of "abc" leaves
    // the tail "c001", which is no sequence and counts as 0.
    if (number.size() <= prefix.size() || number.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view tail = number.substr(prefix.size());
    // Fifteen digits fit a long long, so the loop below cannot overflow.
    if (tail.size() > 15) return 0;
    long long sequence = 0;
    for (char c : tail) {
        if (c < '0' || c > '9') return 0;
        sequence = sequence * 10 + (c - '0');
    }
    return sequence;
}

std::optional<std::string> fee_bill_next_number(vt::Transaction& t, std::string_view userid,
                                                const vt::DateTime& billTime) {
    const vt::Date day = billTime.date();
    long long highest = 0;
    const long rc = t.query(
        "select 收费编号 from table_cheliangfeiyong_total where 收费编号 like :p",
        {vt::Value(seriesPrefix(day, userid) + "%")}, [](const std::vector<vt::ColumnInfo>&) {},
        [&](const std::vector<vt::Value>& row) {
            // The maximum is taken on numbers, because as text "999" sorts after "1000".
            highest = std::max(highest, fee_bill_sequence_of(row[0].toString(), day, userid));
            return true;
        });
    if (rc < 0) return std::nullopt;
    return fee_bill_number_after(highest, day, userid);
}
