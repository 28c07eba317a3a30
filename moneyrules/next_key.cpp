#include "next_key.h"

#include <string>

std::optional<long> next_key(vt::Transaction& tx, const char* table, const char* column) {
    vt::Value highest = vt::Value::null(vt::Type::Long);
    if (tx.selectInto(std::string("select max(") + column + ") from " + table, {}, {&highest}) < 0)
        return std::nullopt;
    return next_key_above(highest);
}

long next_key_above(const vt::Value& highest) {
    const long long top = highest.isNull() ? 0 : highest.toInt64();
    return static_cast<long>(top < 1 ? 1 : top + 1);
}
