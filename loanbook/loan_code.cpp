// loan_code: the day-and-operator series of loan codes, on the system's document numbers.
#include "loan_code.h"

#include <cstdio>

#include "sql/document_number.h"

std::string loan_code_prefix(const vt::Date& day, const std::string& userid) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", day.year() % 100, day.month(), day.day());
    return "AJ-" + std::string(date) + "-" + userid + "-";
}

std::string next_loan_code(vt::Transaction& t, const std::string& prefix) {
    return vt::nextInSeries(t, "tb_xs_ajblb", "fds_ajbm", prefix, 4).value_or("");
}
