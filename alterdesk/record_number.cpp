#include "record_number.h"

#include <charconv>

namespace {

// The stored value as a whole number, blanks around it allowed; false for anything else.
bool wholeNumber(std::string_view text, long long& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string alterdesk_pad_number(long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

long alterdesk_next_number(vt::Transaction& tx, std::string_view table, std::string_view column, int width,
                           std::string& number) {
    // Table and column are the series' own names, never typed text.
    long long highest = 0;
    const long rc = tx.query(
        "select " + std::string(column) + " from " + std::string(table), {},
        [](const std::vector<vt::ColumnInfo>&) {},
        [&](const std::vector<vt::Value>& row) {
            long long n = 0;
            if (!row.empty() && !row[0].isNull() && wholeNumber(row[0].toString(), n) && n > highest)
                highest = n;
            return true;
        });
    if (rc < 0) return -1;
    number = alterdesk_pad_number(highest + 1, width);
    return 0;
}
