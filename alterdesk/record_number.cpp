#include "record_number.h"

#include "sql/document_number.h"

std::string alterdesk_pad_number(long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

long alterdesk_next_number(vt::Transaction& tx, std::string_view table, std::string_view column, int width,
                           std::string& number) {
    const std::optional<std::string> next = vt::nextInSeries(tx, table, column, "", width);
    if (!next) return -1;
    number = *next;
    return 0;
}
