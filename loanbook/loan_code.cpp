// loan_code: the day-and-operator series of loan codes.
#include "loan_code.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sequence after the prefix as a number; -1 when it is not all digits.
long long sequenceOf(const std::string& code, size_t prefixLength) {
    if (code.size() <= prefixLength || code.size() - prefixLength > 18) return -1;
    long long n = 0;
    for (size_t i = prefixLength; i < code.size(); ++i) {
        const char c = code[i];
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string loan_code_prefix(const vt::Date& day, const std::string& userid) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d%02d%02d", day.year() % 100, day.month(), day.day());
    return "AJ-" + std::string(date) + "-" + userid + "-";
}

std::string next_loan_code(vt::Transaction& t, const std::string& prefix) {
    long long greatest = 0;
    // The day's codes ("AJ-yymmdd-", no wildcard in it) are read, and this operator's picked out here: an
    // operator id may hold characters that LIKE would take as wildcards.
    const std::string day = prefix.substr(0, 10) + "%";
    const long rc = t.query(
        "select fds_ajbm from tb_xs_ajblb where fds_ajbm like :day", {vt::Value(day)}, [](const auto&) {},
        [&](const std::vector<vt::Value>& row) {
            const std::string code = row[0].toString();
            if (code.compare(0, prefix.size(), prefix) == 0)
                greatest = std::max(greatest, sequenceOf(code, prefix.size()));
            return true;
        });
    if (rc < 0) return "";
    char seq[32];
    std::snprintf(seq, sizeof seq, "%04lld", greatest + 1);
    return prefix + seq;
}
