// The table statements of the T-SQL translator: CREATE TABLE with its columns and constraints, CREATE
// INDEX and ALTER TABLE ... ADD, with the back-end's column types, case-insensitive text columns and
// identity columns.
#include "sql/dialect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "sql/dialect_render.h"
#include "text/text.h"

namespace vt::sql::detail {

// The declared type of a column. SQLite keeps the server's type names (the engine reads them back to
// type the result columns) and makes text columns case-insensitive; PostgreSQL gets its own types.
std::string Renderer::columnType(const DeclaredType& t, bool& text) {
    Family f = family(t.base);
    text = f == Family::Text;
    auto n = [&](int def) { return std::to_string(t.args.empty() || t.args[0] < 0 ? def : t.args[0]); };
    if (d_ == Dialect::SQLite) {
        switch (f) {
            case Family::Text:
                if (t.base == "char" || t.base == "nchar" || t.base == "character")
                    return "CHAR(" + n(1) + ") COLLATE NOCASE";
                if ((t.base == "varchar" || t.base == "nvarchar") && !t.args.empty() && t.args[0] > 0)
                    return "VARCHAR(" + n(1) + ") COLLATE NOCASE";
                return "TEXT COLLATE NOCASE";
            case Family::Int:
                return "INTEGER";
            case Family::BigInt:
                return "BIGINT";
            case Family::SmallInt:
                return t.base == "tinyint" ? "TINYINT" : "SMALLINT";
            case Family::Real:
                return t.base == "real" ? "REAL" : (t.base == "float" ? "FLOAT" : "DOUBLE");
            case Family::Decimal: {
                auto [p, s] = decimalArgs(t);
                return "DECIMAL(" + std::to_string(p) + "," + std::to_string(s) + ")";
            }
            case Family::DateTime:
                return "DATETIME";
            case Family::Date:
                return "DATE";
            case Family::Time:
                return "TIME";
            case Family::Bit:
                return "BIT";
            case Family::Blob:
                return "BLOB";
            case Family::Unknown:
                break;
        }
    } else {
        switch (f) {
            case Family::Text:
                return "citext";
            case Family::Int:
                return "integer";
            case Family::BigInt:
                return "bigint";
            case Family::SmallInt:
                return "smallint";
            case Family::Real:
                return "double precision";
            case Family::Decimal: {
                auto [p, s] = decimalArgs(t);
                return "numeric(" + std::to_string(p) + "," + std::to_string(s) + ")";
            }
            case Family::DateTime:
                return "timestamp(0)";
            case Family::Date:
                return "date";
            case Family::Time:
                return "time(0)";
            case Family::Bit:
                return "smallint";
            case Family::Blob:
                return "bytea";
            case Family::Unknown:
                break;
        }
    }
    fail("unknown column type " + t.base);
    return {};
}

// One column definition of CREATE TABLE: name, type, then the column's constraints.
std::string Renderer::column(const std::vector<Node>& nodes, size_t b, size_t e, bool& identity,
                             bool firstIdentity) {
    size_t i = b;
    while (i < e && isSpace(nodes[i])) ++i;
    if (i >= e || nodes[i].kind != Node::Leaf ||
        (nodes[i].tok->kind != Tok::Word && nodes[i].tok->kind != Tok::Quoted)) {
        fail("CREATE TABLE: a column needs a name");
        return {};
    }
    std::string out =
        nodes[i].tok->kind == Tok::Quoted ? quoted(nodes[i].tok->text) : std::string(nodes[i].tok->text);
    ++i;
    // the type: a word, a second word of "double precision" / "long varchar", then "(n[, s])"
    auto skip = [&](size_t k) {
        while (k < e && isSpace(nodes[k])) ++k;
        return k;
    };
    size_t typeEnd = skip(i) + 1;
    size_t k2 = skip(typeEnd);
    if (k2 < e &&
        (isWord(nodes[k2], "precision") || isWord(nodes[k2], "varchar") || isWord(nodes[k2], "binary")))
        typeEnd = k2 + 1;
    k2 = skip(typeEnd);
    if (k2 < e && nodes[k2].kind == Node::Paren) typeEnd = k2 + 1;
    if (typeEnd > e) typeEnd = e;
    DeclaredType t;
    if (!parseType(nodes, i, typeEnd, t)) {
        fail("CREATE TABLE: cannot read the type of column " + out);
        return {};
    }
    // constraints
    std::string rest;
    std::pair<int, int> seed{1, 1};
    size_t k = typeEnd;
    while (k < e) {
        const Node& n = nodes[k];
        if (isWord(n, "identity")) {
            identity = true;
            size_t j = k + 1;
            while (j < e && isSpace(nodes[j])) ++j;
            if (j < e && nodes[j].kind == Node::Paren) {
                DeclaredType s;
                s.base = "x";
                std::vector<Node> wrap{Node{Node::Leaf, n.tok, nullptr, {}}, nodes[j]};
                if (parseType(wrap, 0, 2, s) && s.args.size() == 2) seed = {s.args[0], s.args[1]};
                k = j + 1;
            } else {
                ++k;
            }
            continue;
        }
        if (isWord(n, "clustered") || isWord(n, "nonclustered")) {
            ++k;
            continue;
        }
        if (isWord(n, "default")) {
            // DEFAULT <expression>: up to the next constraint word
            size_t j = k + 1;
            while (j < e && isSpace(nodes[j])) ++j;
            size_t x = j;
            while (x < e && !(isWord(nodes[x], "not") || isWord(nodes[x], "null") ||
                              isWord(nodes[x], "primary") || isWord(nodes[x], "unique") ||
                              isWord(nodes[x], "check") || isWord(nodes[x], "references") ||
                              isWord(nodes[x], "constraint") || isWord(nodes[x], "identity")))
                ++x;
            std::string expr = trim(seq(nodes, j, x));
            bool simple = x - j >= 1 && nodes[j].kind == Node::Leaf && nodes[j].tok->kind != Tok::Word &&
                          expr.find('(') == std::string::npos;
            if (expr.empty()) {
                fail("CREATE TABLE: DEFAULT without a value");
                return {};
            }
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
            rest += " DEFAULT ";
            rest += (d_ == Dialect::SQLite && !simple) ? "(" + expr + ")" : expr;
            if (x < e) rest += ' ';
            k = x;
            continue;
        }
        rest += seq(nodes, k, k + 1);
        ++k;
    }
    rest = trim(std::move(rest));
    if (!rest.empty()) rest.insert(0, " ");
    if (identity) {
        const Family f = family(t.base);
        if (!firstIdentity) {
            fail("CREATE TABLE: a table takes one identity column");
            return {};
        }
        if (d_ == Dialect::SQLite) {
            // the column becomes the row key; a PRIMARY KEY of its own is then said already
            std::string low = Lower(rest);
            if (size_t pk = low.find("primary"); pk != std::string::npos) {
                size_t key = low.find("key", pk);
                rest =
                    trim(rest.substr(0, pk) + rest.substr(key == std::string::npos ? low.size() : key + 3));
                if (!rest.empty()) rest.insert(0, " ");
            }
            return out + " INTEGER PRIMARY KEY AUTOINCREMENT" + rest;
        }
        std::string type = f == Family::BigInt || f == Family::Decimal ? "bigint" : "integer";
        std::string gen = " GENERATED BY DEFAULT AS IDENTITY";
        if (seed != std::pair<int, int>{1, 1})
            gen += " (START WITH " + std::to_string(seed.first) + " INCREMENT BY " +
                   std::to_string(seed.second) + ")";
        return out + " " + type + gen + rest;
    }
    bool text = false;
    std::string type = columnType(t, text);
    return out + " " + type + rest;
}

// CREATE TABLE name (columns and table constraints) ...
std::string Renderer::createTable(const std::vector<Node>& nodes) {
    size_t p = 0;
    while (p < nodes.size() && nodes[p].kind != Node::Paren) ++p;
    if (p == nodes.size()) {
        fail("CREATE TABLE without columns");
        return {};
    }
    const auto& kids = nodes[p].kids;
    auto items = splitArgs(kids);
    auto firstWord = [&](std::pair<size_t, size_t> r) -> const Node* {
        for (size_t i = r.first; i < r.second; ++i)
            if (!isSpace(kids[i])) return &kids[i];
        return nullptr;
    };
    auto isConstraint = [&](const Node* n) {
        return n && (isWord(*n, "constraint") || isWord(*n, "primary") || isWord(*n, "unique") ||
                     isWord(*n, "foreign") || isWord(*n, "check"));
    };
    // On SQLite an identity column becomes the row key, so a declared key turns into a unique constraint.
    bool hasIdentity = false;
    for (auto r : items)
        if (!isConstraint(firstWord(r)))
            for (size_t i = r.first; i < r.second; ++i)
                hasIdentity = hasIdentity || isWord(kids[i], "identity");
    std::string body;
    bool identitySeen = false;
    for (size_t n = 0; n < items.size(); ++n) {
        auto r = items[n];
        if (n) body += ", ";
        if (isConstraint(firstWord(r))) {
            std::string c;
            for (size_t i = r.first; i < r.second; ++i) {
                if (isWord(kids[i], "clustered") || isWord(kids[i], "nonclustered")) continue;
                if (d_ == Dialect::SQLite && hasIdentity && isWord(kids[i], "primary")) {
                    size_t q = i + 1;
                    while (q < r.second && isSpace(kids[q])) ++q;
                    if (q < r.second && isWord(kids[q], "key")) {
                        c += "UNIQUE";
                        i = q;
                        continue;
                    }
                }
                c += seq(kids, i, i + 1);
            }
            body += trim(c);
        } else {
            bool identity = false;
            std::string col = column(kids, r.first, r.second, identity, !identitySeen);
            identitySeen = identitySeen || identity;
            if (d_ == Dialect::SQLite && hasIdentity && !identity) {
                std::string up = Lower(col);
                size_t pk = up.find(" primary key");
                if (pk != std::string::npos) col = col.substr(0, pk) + " UNIQUE" + col.substr(pk + 12);
            }
            body += col;
        }
        if (failed()) return {};
    }
    return trim(seq(nodes, 0, p)) + " (" + body + ")" + seq(nodes, p + 1, nodes.size());
}

// CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX ...: both back-ends lack the clustering words. On
// PostgreSQL every key sorts nulls lowest, as every ORDER BY does there, so that an index can serve the
// order a list asks for; a key of a column the table declares NOT NULL keeps the server's own order, as
// an ORDER BY key of it does (an index in another order of nulls would not serve that ORDER BY).
std::string Renderer::createIndex(const std::vector<Node>& nodes) {
    std::string s;
    size_t last = 0;
    bool on = false;
    std::string table;  // the indexed table, in lower case
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (isWord(nodes[i], "clustered") || isWord(nodes[i], "nonclustered")) {
            s += seq(nodes, last, i);
            last = i + 1;
            while (last < nodes.size() && isSpace(nodes[last])) ++last;
        }
        if (on && nodes[i].kind == Node::Leaf &&
            (nodes[i].tok->kind == Tok::Word || nodes[i].tok->kind == Tok::Quoted))
            table = Lower(nodes[i].tok->text);
        on = on || isWord(nodes[i], "on");
        if (on && nodes[i].kind == Node::Paren && d_ == Dialect::PostgreSQL) {
            s += seq(nodes, last, i) + "(";
            const auto keys = splitArgs(nodes[i].kids);
            const std::unordered_map<std::string, bool>* declared = nullptr;
            if (columns_)
                if (const auto found = columns_->find(table); found != columns_->end())
                    declared = &found->second;
            for (size_t k = 0; k < keys.size(); ++k) {
                std::string key = arg(nodes[i].kids, keys[k]);
                const std::string low = Lower(key);
                const bool descending = low.size() > 5 && low.compare(low.size() - 5, 5, " desc") == 0;
                // The key's column when the key is a column alone (with its direction).
                std::vector<const Node*> words;
                for (size_t n = keys[k].first; n < keys[k].second; ++n)
                    if (!isSpace(nodes[i].kids[n])) words.push_back(&nodes[i].kids[n]);
                bool notNull = false;
                if (declared && !words.empty() &&
                    (words.size() == 1 ||
                     (words.size() == 2 && (isWord(*words[1], "asc") || isWord(*words[1], "desc")))) &&
                    words[0]->kind == Node::Leaf &&
                    (words[0]->tok->kind == Tok::Word || words[0]->tok->kind == Tok::Quoted)) {
                    const auto c = declared->find(Lower(words[0]->tok->text));
                    notNull = c != declared->end() && c->second;
                }
                if (low.find(" nulls ") == std::string::npos && !notNull)
                    key += descending ? " NULLS LAST" : " NULLS FIRST";
                s += (k ? ", " : "") + key;
            }
            s += ")";
            last = i + 1;
            on = false;
        }
    }
    s += seq(nodes, last, nodes.size());
    return s;
}

// ALTER TABLE name ADD [COLUMN] definition: one column, typed as CREATE TABLE types it. An identity column
// cannot be added to a table that holds rows on every back-end, so it is refused.
std::string Renderer::alterTableAdd(const std::vector<Node>& nodes) {
    size_t add = 0;
    while (add < nodes.size() && !isWord(nodes[add], "add")) ++add;
    if (add == nodes.size()) return seq(nodes, 0, nodes.size());  // other changes go as written
    size_t b = add + 1;
    while (b < nodes.size() && isSpace(nodes[b])) ++b;
    if (b < nodes.size() && isWord(nodes[b], "column")) ++b;
    bool identity = false;
    std::string col = column(nodes, b, nodes.size(), identity, true);
    if (identity) fail("ALTER TABLE: an identity column cannot be added");
    if (failed()) return {};
    return trim(seq(nodes, 0, add)) + " ADD COLUMN " + col;
}

}  // namespace vt::sql::detail
