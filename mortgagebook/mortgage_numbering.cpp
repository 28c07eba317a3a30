/*
 * Both functions work on one table name, which also names the series. The save passes the
 * next-number rule as a callback, so a number can be worked out afresh.
 */
#include "mortgage_numbering.h"

#include "sql/document_number.h"

std::optional<std::string> mortgage_next_number(vt::Transaction& tx, std::string_view table) {
    return vt::nextInSeries(tx, table, "编号", "", 5);
}

std::optional<std::string> mortgage_save_numbered(vt::Transaction& tx, std::string_view table,
                                                  const std::function<bool(const std::string&)>& write) {
    return vt::saveWithDocumentNumber(
        tx, table, [&] { return mortgage_next_number(tx, table); }, write);
}
