/*
 * Derives a new key from the highest one stored: next_key runs the subquery of next_key_highest
 * and passes the result to next_key_above, and the number and provisional forms wrap next_key with
 * their own answer to a failed read. The key is only read, not reserved, so it holds only while
 * the caller keeps other writers out.
 */
#include "next_key.h"

#include <string>

std::string next_key_highest(const char* table, const char* column, const char* among) {
    std::string sql = std::string("(select max(") + column + ") from " + table;
    if (among) sql += std::string(" where ") + among;
    return sql + ")";
}

money_answer<long> next_key(vt::Transaction& tx, const char* table, const char* column, const char* among) {
    // Stays null when no row matches, since max over no rows is null.
    vt::Value highest = vt::Value::null(vt::Type::Long);
    if (tx.selectInto("select " + next_key_highest(table, column, among), {}, {&highest}) < 0)
        return money_result::failed(tx);
    return {money_result::done(), next_key_above(highest)};
}

std::optional<std::string> next_key_number(vt::Transaction& tx, const char* table, const char* column,
                                           const char* among) {
    const money_answer<long> next = next_key(tx, table, column, among);
    if (!next.ok()) return std::nullopt;
    return std::to_string(next.payload);
}

long next_key_provisional(vt::Transaction& tx, const char* table, const char* column) {
    const money_answer<long> next = next_key(tx, table, column);
    return next.ok() ? next.payload : 1;
}

long next_key_above(const vt::Value& highest) {
    const long long top = highest.isNull() ? 0 : highest.toInt64();
    // Null, 0 or -5 gives 1; 7 gives 8.
    return static_cast<long>(top < 1 ? 1 : top + 1);
}
