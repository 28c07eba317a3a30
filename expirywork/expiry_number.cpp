/*
 * Builds the head that a day's numbers share and leaves the search for the next sequence in column
 * 编号 to vt::nextInSeries.
 */
#include "expiry_number.h"

#include <cstdio>

#include "sql/document_number.h"

std::string expiry_number_head(const std::string& prefix, const vt::Date& day, const std::string& userid) {
    char date[16];
    // Zero padding keeps the date at six digits: 5 March 2013 gives 130305.
    std::snprintf(date, sizeof date, "%02d%02d%02d", day.year() % 100, day.month(), day.day());
    return prefix + "-" + date + "-" + userid + "-";
}

std::optional<std::string> expiry_next_number(vt::Transaction& tx, const std::string& table,
                                              const std::string& head) {
    return vt::nextInSeries(tx, table, "编号", head, 4);
}
