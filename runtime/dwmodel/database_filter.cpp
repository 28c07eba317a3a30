// The filter a database evaluates: the select of the rows that may pass the filter criteria, and Filter
// reading the rows again under new criteria where the rows held are what such a read, or a read still
// open, gave. What the database cannot evaluate the model's own filter decides on the rows read.
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dwmodel/reader.h"
#include "dwmodel/storage.h"
#include "sql/backend.h"
#include "text/text.h"

namespace vt::dw {

namespace {

// The items of a select's own column list ("select a, b + 1, f(c, d) from ..."), or 0 where it cannot
// tell: a "*", a common table expression, no FROM.
size_t selectListItems(std::string_view sql) {
    size_t i = 0, items = 1;
    int depth = 0;
    bool any = false;
    char last = ',';  // the last character outside parentheses and quotes that is no blank
    auto word = [&](size_t at, std::string_view w) {
        if (at + w.size() > sql.size() || !equalsNoCase(sql.substr(at, w.size()), w)) return false;
        auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        return (at == 0 || !part(sql[at - 1])) && (at + w.size() == sql.size() || !part(sql[at + w.size()]));
    };
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (!word(i, "select")) return 0;
    i += 6;
    for (; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size() && sql[i] != close; ++i) {
            }
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth != 0) continue;
        if (c == ',') {
            ++items;
            last = ',';
            continue;
        }
        // Every column ("*", "t.*"), not a product.
        if (c == '*' && (last == ',' || last == '.' || !any)) return 0;
        if (word(i, "from")) return any ? items : 0;
        if (!std::isspace(static_cast<unsigned char>(c))) any = true, last = c;
    }
    return 0;
}

// Which items of a select's column list the database computes (anything but a column, "t.c", with or
// without its alias), where selectListItems counted `n` of them; every item computed where it cannot tell.
std::vector<bool> computedItems(std::string_view sql, size_t n) {
    std::vector<bool> computed(n, true);
    auto part = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || (c & 0x80) != 0;
    };
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return computed;
    i += 6;  // past "select"
    size_t item = 0;
    size_t words = 0;   // of the item, outside parentheses
    bool as = false;    // its second word is AS
    bool plain = true;  // nothing but words so far
    auto endItem = [&] {
        // "t.c", "t.c alias", "t.c AS alias"
        const bool column = plain && (words == 1 || (words == 2 && !as) || (words == 3 && as));
        if (item < n) computed[item] = !column;
        ++item;
        words = 0;
        as = false;
        plain = true;
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ',') {
            endItem();
            ++i;
        } else if (c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const size_t end = sql.find(close, i + 1);
            if (end == std::string_view::npos) return std::vector<bool>(n, true);
            ++words;
            i = end + 1;
        } else if (part(c)) {
            size_t e = i;
            while (e < sql.size() && part(sql[e])) ++e;
            const std::string_view w = sql.substr(i, e - i);
            if (equalsNoCase(w, "from")) break;
            ++words;
            if (words == 2 && equalsNoCase(w, "as")) as = true;
            i = e;
        } else if (c == '(') {
            // Whatever stands in parentheses is computed, quotes and all.
            plain = false;
            int depth = 0;
            for (; i < sql.size(); ++i) {
                if (sql[i] == '\'') {
                    const size_t end = sql.find('\'', i + 1);
                    if (end == std::string_view::npos) return std::vector<bool>(n, true);
                    i = end;
                    continue;
                }
                if (sql[i] == '(') ++depth;
                if (sql[i] == ')' && --depth == 0) break;
            }
            ++i;
        } else if (c == '\'') {
            plain = false;
            const size_t end = sql.find('\'', i + 1);
            if (end == std::string_view::npos) return std::vector<bool>(n, true);
            i = end + 1;
        } else {
            plain = false;
            ++i;
        }
    }
    endItem();
    if (item != n) return std::vector<bool>(n, true);
    return computed;
}

// The texts of the `n` items of a select's own column list, as written; empty where it cannot tell.
std::vector<std::string> selectItemTexts(std::string_view sql, size_t n) {
    std::vector<std::string> items;
    size_t i = sql.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return {};
    i += 6;  // past "select"
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t start = i;
    int depth = 0;
    for (; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const size_t end = sql.find(c == '[' ? ']' : c, i + 1);
            if (end == std::string_view::npos) return {};
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && c == ',') {
            items.emplace_back(trim(sql.substr(start, i - start)));
            start = i + 1;
        } else if (depth == 0 && (i == 0 || !part(sql[i - 1])) && i + 4 <= sql.size() &&
                   equalsNoCase(sql.substr(i, 4), "from") && (i + 4 == sql.size() || !part(sql[i + 4]))) {
            items.emplace_back(trim(sql.substr(start, i - start)));
            break;
        }
    }
    if (items.size() != n) return {};
    return items;
}

// For each item of a select that is the difference of two of its own columns (`a - b`, or
// `(CASE WHEN a = -1 THEN 0 ELSE a END) - b`, the amount a plan's month owes, -1 a month skipped), a
// condition on the select's result columns (named as `name` names them) that holds wherever the
// difference is above nothing, decided by comparing the two columns: a difference above nothing has its
// second column below the first, or a second that is no number (a text or a blob sorts above every
// number, which the database's own subtraction reads as one). An index of the rows meeting it, laid in
// the same words, serves a query of the amounts above nothing (schema/schema.cpp: the embedded database's
// indexes of the plans owing a month); each comparison names a column first, as the planner would turn it
// otherwise. Empty for any other item.
std::vector<std::string> aboveNothingConditions(const std::vector<std::string>& items,
                                                const std::function<std::string(size_t)>& name) {
    std::vector<std::string> out(items.size());
    // The select's plain columns, in lower case by the name as written ("t.c") and by the column's own
    // name ("c"); a name two of them share names neither.
    constexpr size_t kShared = size_t(-1);
    std::map<std::string, size_t> written, own;
    auto note = [&](std::map<std::string, size_t>& names, const std::string& key, size_t k) {
        const auto [at, added] = names.emplace(key, k);
        if (!added) at->second = kShared;
    };
    static const std::regex kPlain(R"(^((?:[^\s.]+\.)?([^\s.()'"]+))(?:\s+(?:as\s+)?[^\s()'"]+)?$)",
                                   std::regex::icase);
    for (size_t k = 0; k < items.size(); ++k) {
        std::smatch m;
        if (!std::regex_match(items[k], m, kPlain) || equalsNoCase(m[2].str(), "case")) continue;
        note(written, Lower(m[1].str()), k);
        note(own, Lower(m[2].str()), k);
    }
    static const std::string kName = R"(((?:[^\s.()'"=<>+*/,-]+\.)?[^\s.()'"=<>+*/,-]+))";
    static const std::regex kSkipped(
        R"(^\(?\s*case\s+when\s+)" + kName + R"(\s*=\s*-\s*1\s+then\s+0\s+else\s+)" + kName +
            R"(\s+end\s*\)?\s*-\s*)" + kName + R"((?:\s+(?:as\s+)?[^\s()'"]+)?$)",
        std::regex::icase);
    static const std::regex kDifference(
        "^" + kName + R"(\s*-\s*)" + kName + R"((?:\s+(?:as\s+)?[^\s()'"]+)?$)", std::regex::icase);
    // A name with its table's is found as written, one without among the columns' own names.
    auto column = [&](const std::string& c) -> std::optional<std::string> {
        const std::map<std::string, size_t>& names = c.find('.') != std::string::npos ? written : own;
        const auto found = names.find(Lower(c));
        if (found == names.end() || found->second == kShared) return std::nullopt;
        return name(found->second);
    };
    for (size_t k = 0; k < items.size(); ++k) {
        std::smatch m;
        std::optional<std::string> a, b;
        bool skipped = false;
        if (std::regex_match(items[k], m, kSkipped) && equalsNoCase(m[1].str(), m[2].str())) {
            a = column(m[1].str());
            b = column(m[3].str());
            skipped = true;
        } else if (std::regex_match(items[k], m, kDifference)) {
            a = column(m[1].str());
            b = column(m[2].str());
        }
        if (!a || !b) continue;
        const std::string first = skipped ? "(CASE WHEN " + *a + " = -1 THEN 0 ELSE " + *a + " END)" : *a;
        out[k] = "(" + *b + " < " + first + " OR " + *b + " >= '')";
    }
    return out;
}

// Whether a select joins the rows of several selects (UNION, EXCEPT, INTERSECT), outside quotes.
bool combinesSelects(std::string_view sql) {
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size() && sql[i] != close; ++i) {
            }
            continue;
        }
        if (!part(c) || (i > 0 && part(sql[i - 1]))) continue;
        size_t e = i;
        while (e < sql.size() && part(sql[e])) ++e;
        const std::string_view w = sql.substr(i, e - i);
        if (equalsNoCase(w, "union") || equalsNoCase(w, "except") || equalsNoCase(w, "intersect"))
            return true;
        i = e - 1;
    }
    return false;
}

}  // namespace

bool DatabaseFilter::queries(std::string_view criteria) const {
    return on && !trim(criteria).empty();
}

size_t DatabaseFilter::hostNumber(std::string_view name) {
    constexpr std::string_view kPrefix = "vt_filter";
    if (name.size() <= kPrefix.size() || !equalsNoCase(name.substr(0, kPrefix.size()), kPrefix)) return 0;
    size_t n = 0;
    for (char c : name.substr(kPrefix.size())) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + size_t(c - '0');
    }
    return n;
}

// The rows that may pass the filter are read as a table of their own, its columns named by number, with
// the database's condition on them: whatever the select joins, groups or computes, the condition sees
// its result columns, and the database carries it down to the tables' indexes.
bool DatabaseFilter::narrow(std::string& select, std::vector<Value>& values, std::string_view criteria,
                            const std::vector<ColumnSpec>& columns, const Transaction* tx,
                            const ExpressionContext& context) const {
    if (!on || !tx || !tx->backend() || tx->backend()->dialect() == sql::Dialect::TSql) return false;
    criteria = trim(criteria);
    const size_t n = columns.size();
    if (criteria.empty() || n == 0 || selectListItems(select) != n) return false;
    Expression e = Expression::parse(criteria, context);
    if (!e.valid()) return false;
    auto name = [](size_t column) { return "vt_" + std::to_string(column + 1); };
    // A column the select reads from a table with a table of pieces: a part of its text is found through
    // that table's values. Not where the select joins other selects' rows to its own (UNION, ...): a value
    // may come from another table there.
    const std::map<std::string, std::string>& pieceTables = tx->backend()->pieceTables;
    const std::set<std::string>& shortPieces = tx->backend()->shortPieceColumns;
    const bool ownRows = (!pieceTables.empty() || !shortPieces.empty()) && !combinesSelects(select);
    auto pieces = [&](int column) -> std::optional<PieceIndex> {
        if (!ownRows || column < 0 || size_t(column) >= n) return std::nullopt;
        const std::string dbname = Lower(columns[size_t(column)].dbname);
        PieceIndex found;
        if (const auto table = pieceTables.find(dbname); table != pieceTables.end())
            found = PieceIndex{table->second, "value", {}};
        if (shortPieces.count(dbname)) found.holdsShort = "vt_holds_short_piece";
        if (found.table.empty() && found.holdsShort.empty()) return std::nullopt;
        return found;
    };
    const std::vector<bool> computed = computedItems(select, n);
    const bool sqlite = tx->backend()->dialect() == sql::Dialect::SQLite;
    const std::vector<std::string> aboveNothing =
        sqlite ? aboveNothingConditions(selectItemTexts(select, n), name) : std::vector<std::string>();
    DatabaseCondition c = databaseCondition(
        e, context,
        [&](int column) { return column >= 0 && size_t(column) < n ? name(size_t(column)) : std::string(); },
        sqlite, pieces,
        [&](int column) { return column >= 0 && size_t(column) < n && computed[size_t(column)]; },
        [&](int column) {
            return column >= 0 && size_t(column) < aboveNothing.size() ? aboveNothing[size_t(column)]
                                                                       : std::string();
        });
    if (c.sql.empty()) return false;
    std::string names;
    for (size_t i = 0; i < n; ++i) names += (i > 0 ? ", " : "") + name(i);
    select = "WITH vt_rows (" + names + ") AS (" + select + ") SELECT * FROM vt_rows WHERE " + c.sql;
    values = std::move(c.params);
    return true;
}

void DataStore::setFilterInDatabase(bool on) {
    reader_->filter.on = on;
}

bool DataStore::filterInDatabase() const {
    return reader_->filter.on;
}

void DataStore::deferFilter(bool on) {
    reader_->filter.defer = on;
}

bool DataStore::filterDeferred() const {
    return reader_->filter.deferred;
}

bool DataStore::rowsAsRead() const {
    const Store& st = *store_;
    if (!st.buf[2].empty() || st.buf[0].size() + st.buf[1].size() != st.slots) return false;
    for (int b = 0; b < 2; ++b)
        for (uint32_t slot : st.buf[b])
            if (RowStatus(st.status[slot]) != RowStatus::NotModified) return false;
    return true;
}

// Rows that are what a read gave, where that read is still open or was narrowed by the database, are read
// again under the new criteria when the database can evaluate them (filterInDatabase); rows a read under
// other criteria narrowed, or left by a read that failed, are read again in any case, whole where the
// database can evaluate nothing.
int DataStore::filter() {
    DatabaseFilter& f = reader_->filter;
    if (f.defer) {
        f.deferred = true;
        return 1;
    }
    f.deferred = false;
    const bool readAsNeeded = reader_->asNeeded != nullptr;
    // The rows of a read that failed are no read's answer: any query reads again.
    const bool failed = reader_->failed;
    if (f.on && !f.rereading && (readAsNeeded || f.readUnder || failed) && !sharePrimary_ &&
        shareSecondaries_.empty() && rowsAsRead()) {
        std::string select(def_->retrieve());
        std::vector<Value> values;
        const bool cleared = trim(def_->filterCriteria()).empty();
        if (f.readUnder && !failed && !readAsNeeded && def_->filterCriteria() == *f.readUnder) {
            // The rows held are what the database found for these criteria, filtered already at the
            // end of that read where no row changed since (a retrieve followed by its Filter).
            if (f.filteredAtEnd != 0 && f.filteredAtEnd == store_->version) return 1;
            return filterHeld();
        }
        if (cleared && !f.readUnder && !failed && store_->buf[1].empty()) return 1;  // nothing kept out
        // Rows held under other criteria are not the rows to search: the history is read again, under
        // what the database can evaluate of the new criteria, or whole where it can evaluate none.
        if (f.readUnder || failed ||
            (!select.empty() && f.narrow(select, values, def_->filterCriteria(), specs_, tx_, *this))) {
            f.rereading = true;
            const long r = retrieve(reader_->lastArguments);
            f.rereading = false;
            return r < 0 ? -1 : 1;
        }
    }
    return filterHeld();
}

}  // namespace vt::dw
