#include "finder_search.h"

#include "datawindow/definition.h"
#include "dwmodel/datastore.h"
#include "f_dberror_box.h"
#include "sql/transaction.h"

namespace {

std::string upperLatin(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string finder_contains_filter(std::string_view column, std::string_view text) {
    return "upper(" + std::string(column) + ") like " + vt::dw::tildeQuote("%" + upperLatin(text) + "%");
}

const char* finder_kind_column(std::string_view kind) {
    if (kind == "车号尾数") return "车牌号码";
    if (kind == "车主姓名") return "车主姓名";
    return nullptr;
}

std::optional<long> finder_offers(std::string_view list, std::string_view kind, std::string_view text) {
    // The finder's own list under the finder's own filter: the database reads what it can of the filter,
    // the filter decides on the rows read, as in the finder.
    vt::dw::DataStore rows(list);
    rows.setTransObject(vt::sqlca());
    rows.setFilterInDatabase(true);
    if (const char* column = finder_kind_column(kind); column && !text.empty())
        rows.setFilter(finder_contains_filter(column, text));
    if (rows.retrieve() < 0) {
        f_dberror_box(rows.lastError());
        return std::nullopt;
    }
    rows.filter();
    return rows.rowCount();
}
