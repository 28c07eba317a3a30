// The T-SQL translator: one pass of a tokenizer, a small tree of parenthesised groups and CASE ... END
// blocks, and a rewriter that renders the tree again for SQLite or PostgreSQL.
//
// What it rewrites:
//   - host variables ":name" become "?N" (SQLite) or "$N" (PostgreSQL), N being the position of the
//     name among the distinct names of the statement;
//   - the server's functions (getdate, now, today, isnull, convert, cast types, dateadd, datediff,
//     datepart, year/month/day, left, right, substring, charindex, len, upper, lower, round) become the
//     back-end's own expressions or the support functions of sqlite_functions.cpp and
//     postgresql_functions.cpp;
//   - "+" on SQLite becomes vt_add() (text + text concatenates, text + number adds); PostgreSQL gets the
//     same rule from operators of its support SQL, so "+" passes through there; "-" and "*" between
//     values become vt_sub() and vt_mul() on SQLite, which with vt_add keep money exact;
//   - "SELECT [DISTINCT] TOP n" becomes a LIMIT at the end of that SELECT;
//   - "'name' = expression" in a select list becomes "expression AS name";
//   - on SQLite, a comparison with a convert() of a date to text or with a literal written as a date
//     compares both sides as datetimes, and a number literal compared with anything but a literal is
//     read as a number (so a text column holding numbers compares by value), as the server converts
//     them; PostgreSQL gets the same from operators of its support SQL;
//   - on SQLite, a chain of many terms joined by OR or AND is grouped into parenthesised runs;
//   - CREATE TABLE / CREATE INDEX / ALTER TABLE ... ADD get the back-end's column types, case-insensitive
//     text columns and identity columns;
//   - the named transaction statements are recognised and carry no SQL.
// Everything else passes through as written, comments dropped. Identifiers stay unquoted so that the
// back-ends fold their case ("X" and [X] lose their quotes when they hold a plain name).
// This file tokenizes and classifies; the rendering is in dialect_render.cpp, the table statements in
// dialect_ddl.cpp.
#include "sql/dialect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "sql/dialect_render.h"
#include "sql/dialect_units.h"
#include "text/text.h"

namespace vt::sql {
namespace detail {

bool isWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '@' || c == '#' || c >= 0x80;
}
bool isWordChar(unsigned char c) {
    return isWordStart(c) || std::isdigit(c) || c == '$';
}

std::string quotedName(std::string_view name) {
    bool plain = !name.empty() && isWordStart(static_cast<unsigned char>(name[0])) && name[0] != '@';
    for (char c : name) plain = plain && isWordChar(static_cast<unsigned char>(c));
    if (plain) return std::string(name);
    std::string r = "\"";
    r += name;
    r += '"';
    return r;
}

}  // namespace detail

namespace {

using namespace detail;

// ---------------------------------------------------------------------------------------------------------
// Tokens

// Bytes 1 and 2 mark host variables in the rewritten text; a statement may not hold them. The text is
// what a clerk sees when they reach a statement through a search text, with the technical text below it.
constexpr const char* kControlCharacter =
    "查询内容中有不能使用的控制字符，请删去后重新输入。\ncontrol character in statement";

// Splits the statement into tokens. Comments become one blank. Returns an error text for an
// unterminated literal or comment; on success the tokens view into `sql`.
std::string tokenize(std::string_view sql, std::vector<Token>& out) {
    out.reserve(sql.size() / 3 + 4);
    size_t i = 0;
    const size_t n = sql.size();
    auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(sql[k]) : 0; };
    static constexpr std::string_view kBlank = " ";
    while (i < n) {
        const unsigned char c = at(i);
        const size_t start = i;
        if (c == 1 || c == 2) return kControlCharacter;
        if (std::isspace(c)) {
            while (i < n && std::isspace(at(i))) ++i;
            out.push_back({Tok::Space, sql.substr(start, i - start)});
        } else if (c == '-' && at(i + 1) == '-') {
            while (i < n && at(i) != '\n') ++i;
            out.push_back({Tok::Space, kBlank});
        } else if (c == '/' && at(i + 1) == '*') {
            int depth = 0;
            while (i < n) {
                if (at(i) == '/' && at(i + 1) == '*') {
                    ++depth;
                    i += 2;
                } else if (at(i) == '*' && at(i + 1) == '/') {
                    i += 2;
                    if (--depth == 0) break;
                } else {
                    ++i;
                }
            }
            if (depth != 0) return "unterminated comment";
            out.push_back({Tok::Space, kBlank});
        } else if (c == '\'' || ((c == 'N' || c == 'n') && at(i + 1) == '\'')) {
            size_t q = c == '\'' ? i : i + 1;
            i = q + 1;
            for (;;) {
                if (i >= n) return "unterminated string literal";
                if (at(i) == 1 || at(i) == 2) return kControlCharacter;
                if (at(i) == '\'') {
                    if (at(i + 1) == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Tok::String, sql.substr(q, i - q)});
        } else if (c == '"' || c == '[') {
            // as in a literal, the bytes that mark host variables in the rewritten text are refused
            const char close = c == '"' ? '"' : ']';
            i = start + 1;
            while (i < n && sql[i] != close) {
                if (at(i) == 1 || at(i) == 2) return kControlCharacter;
                ++i;
            }
            if (i >= n) return "unterminated quoted name";
            out.push_back({Tok::Quoted, sql.substr(start + 1, i - start - 1)});
            ++i;
        } else if (std::isdigit(c) || (c == '.' && std::isdigit(at(i + 1)))) {
            while (std::isdigit(at(i))) ++i;
            if (at(i) == '.') {
                ++i;
                while (std::isdigit(at(i))) ++i;
            }
            if ((at(i) == 'e' || at(i) == 'E') &&
                (std::isdigit(at(i + 1)) ||
                 ((at(i + 1) == '+' || at(i + 1) == '-') && std::isdigit(at(i + 2))))) {
                i += 2;
                while (std::isdigit(at(i))) ++i;
            }
            out.push_back({Tok::Number, sql.substr(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(at(i))) ++i;
            out.push_back({Tok::Word, sql.substr(start, i - start)});
        } else if (c == ':' && at(i + 1) != ':' && (i == 0 || sql[i - 1] != ':') && isWordStart(at(i + 1))) {
            // A host variable; "a.b" names a field of a structure variable.
            ++i;
            for (;;) {
                while (i < n && isWordChar(at(i))) ++i;
                if (at(i) == '.' && isWordStart(at(i + 1))) {
                    ++i;
                    continue;
                }
                break;
            }
            out.push_back({Tok::Host, sql.substr(start + 1, i - start - 1)});
        } else {
            static constexpr std::string_view kTwo[] = {"<>", "!=", "<=", ">=", "!<", "!>", "::", "||"};
            size_t len = 1;
            for (std::string_view t : kTwo)
                if (sql.substr(i, 2) == t) len = 2;
            i += len;
            out.push_back({Tok::Op, sql.substr(start, len)});
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------------
// Tree

// The deepest nesting of parentheses and CASE blocks a statement may have. Rendering recurses once per
// level; no back-end parses a statement nested nearly as deep.
constexpr int kMaxNesting = 200;

// Builds the children of one level until `closer` (")" or END) or the end of the tokens.
std::string buildTree(const std::vector<Token>& toks, size_t& i, std::vector<Node>& out, int closer,
                      int depth = 0) {
    // closer: 0 = end of statement, 1 = ")", 2 = END
    if (depth > kMaxNesting)
        return "statement nested too deeply (more than " + std::to_string(kMaxNesting) +
               " levels of parentheses or CASE)";
    while (i < toks.size()) {
        const Token& t = toks[i];
        if (t.kind == Tok::Op && t.text == ")") {
            if (closer != 1) return "unbalanced parentheses";
            ++i;
            return {};
        }
        if (t.kind == Tok::Word && equalsNoCase(t.text, "end") && closer == 2) {
            ++i;
            return {};
        }
        if (t.kind == Tok::Op && t.text == "(") {
            Node g{Node::Paren, &t, nullptr, {}};
            ++i;
            if (auto e = buildTree(toks, i, g.kids, 1, depth + 1); !e.empty()) return e;
            out.push_back(std::move(g));
            continue;
        }
        if (t.kind == Tok::Word && equalsNoCase(t.text, "case")) {
            Node g{Node::Case, &t, nullptr, {}};
            ++i;
            if (auto e = buildTree(toks, i, g.kids, 2, depth + 1); !e.empty()) return e;
            g.endTok = &toks[i - 1];
            out.push_back(std::move(g));
            continue;
        }
        out.push_back(Node{Node::Leaf, &t, nullptr, {}});
        ++i;
    }
    if (closer == 1) return "unbalanced parentheses";
    if (closer == 2) return "CASE without END";
    return {};
}

}  // namespace

static void placeholders(const std::string& text, Dialect dialect, Translation& t);

// Classifies the statement, rewrites it and turns host-variable markers into placeholders.
namespace {

// For each key of the ORDER BY of a plain SELECT (one SELECT over a FROM list of tables: no subquery,
// join, set operation or window), whether it names a column that its table declares NOT NULL: a column
// of the FROM list's tables, written bare or after its table's name or alias, that no item of the select
// list gives as the name of something else. Empty when the statement is not such a SELECT.
std::vector<bool> orderKeysNotNull(const std::vector<Token>& toks, size_t first,
                                   const ColumnNullability& columns) {
    struct T {
        const Token* t;
        int depth;
    };
    std::vector<T> ts;
    int depth = 0;
    for (size_t i = first; i < toks.size(); ++i) {
        const Token& k = toks[i];
        if (k.kind == Tok::Space) continue;
        if (k.kind == Tok::Op && k.text == ")") --depth;
        ts.push_back({&k, depth});
        if (k.kind == Tok::Op && k.text == "(") ++depth;
    }
    auto word = [&](size_t k, std::string_view w) {
        return k < ts.size() && ts[k].t->kind == Tok::Word && equalsNoCase(ts[k].t->text, w);
    };
    auto name = [&](size_t k) {
        return k < ts.size() && (ts[k].t->kind == Tok::Word || ts[k].t->kind == Tok::Quoted);
    };
    auto op = [&](size_t k, std::string_view o) {
        return k < ts.size() && ts[k].t->kind == Tok::Op && ts[k].t->text == o;
    };
    static constexpr std::string_view kRefused[] = {"join", "union", "intersect", "except",
                                                    "over", "apply", "pivot",     "unpivot"};
    size_t from = std::string::npos, order = std::string::npos;
    int selects = 0, orders = 0;
    for (size_t k = 0; k < ts.size(); ++k) {
        for (std::string_view w : kRefused)
            if (word(k, w)) return {};
        selects += word(k, "select");
        if (ts[k].depth != 0) continue;
        if (word(k, "from") && from == std::string::npos) from = k;
        if (word(k, "order") && word(k + 1, "by")) order = k, ++orders;
    }
    if (selects != 1 || orders != 1 || from == std::string::npos || order < from || !word(0, "select"))
        return {};
    // Splits [b, e) at the commas of the top level.
    auto items = [&](size_t b, size_t e) {
        std::vector<std::pair<size_t, size_t>> out;
        size_t start = b;
        for (size_t k = b; k <= e; ++k)
            if (k == e || (op(k, ",") && ts[k].depth == 0)) out.push_back({start, k}), start = k + 1;
        return out;
    };
    auto lowered = [&](size_t k) { return Lower(ts[k].t->text); };

    size_t fromEnd = from + 1;
    while (fromEnd < order && !(ts[fromEnd].depth == 0 && (word(fromEnd, "where") || word(fromEnd, "group") ||
                                                           word(fromEnd, "having"))))
        ++fromEnd;
    struct Table {
        const std::unordered_map<std::string, bool>* columns;
        std::string name, alias;
    };
    std::vector<Table> tables;
    for (auto [b, e] : items(from + 1, fromEnd)) {
        size_t k = b;
        if (!name(k)) return {};
        while (op(k + 1, ".") && name(k + 2)) k += 2;  // owner.table
        std::string table = lowered(k);
        ++k;
        if (word(k, "as")) ++k;
        std::string alias = table;
        if (k < e && name(k)) alias = lowered(k++);
        if (k != e) return {};
        const auto found = columns.find(table);
        if (found == columns.end()) return {};
        tables.push_back({&found->second, table, alias});
    }
    // The names the select list gives to anything but the column of that name.
    std::vector<std::string> aliases;
    size_t list = 1;
    if (word(list, "distinct") || word(list, "all")) ++list;
    if (word(list, "top") && list + 1 < from && ts[list + 1].t->kind == Tok::Number) list += 2;
    for (auto [b, e] : items(list, from)) {
        const size_t n = e - b;
        if ((n == 1 && (name(b) || op(b, "*"))) || (n == 3 && name(b) && op(b + 1, ".") && name(b + 2)) ||
            (n == 3 && name(b) && op(b + 1, ".") && op(b + 2, "*")))
            continue;
        if (n >= 2 && op(b + 1, "=")) {  // 'name' = expression
            std::string_view given = ts[b].t->text;
            if (ts[b].t->kind == Tok::String && given.size() >= 2) given = given.substr(1, given.size() - 2);
            aliases.push_back(Lower(given));
            continue;
        }
        if (n >= 2 && name(e - 1)) aliases.push_back(lowered(e - 1));
    }
    size_t keysEnd = order + 2;
    while (keysEnd < ts.size() &&
           !(ts[keysEnd].depth == 0 && (word(keysEnd, "limit") || word(keysEnd, "offset") ||
                                        word(keysEnd, "for") || word(keysEnd, "option"))))
        ++keysEnd;
    std::vector<bool> out;
    for (auto [b, e] : items(order + 2, keysEnd)) {
        size_t last = e;
        if (last > b && (word(last - 1, "asc") || word(last - 1, "desc"))) --last;
        std::string qualifier, column;
        if (last == b + 1 && name(b)) {
            column = lowered(b);
        } else if (last == b + 3 && name(b) && op(b + 1, ".") && name(b + 2)) {
            qualifier = lowered(b), column = lowered(b + 2);
        } else {
            out.push_back(false);
            continue;
        }
        bool notNull = std::find(aliases.begin(), aliases.end(), column) == aliases.end();
        int holding = 0;
        for (const Table& t : tables) {
            if (!qualifier.empty() && qualifier != t.alias && qualifier != t.name) continue;
            const auto c = t.columns->find(column);
            if (c == t.columns->end()) continue;
            ++holding;
            notNull = notNull && c->second;
        }
        out.push_back(notNull && holding == 1);
    }
    return out;
}

}  // namespace

Translation translate(std::string_view tsql, Dialect dialect, const ColumnNullability* columns) {
    Translation t;
    std::vector<Token> toks;
    if (auto e = tokenize(tsql, toks); !e.empty()) {
        t.error = std::move(e);
        return t;
    }
    // trailing blanks and semicolons carry nothing
    while (!toks.empty() &&
           (toks.back().kind == Tok::Space || (toks.back().kind == Tok::Op && toks.back().text == ";")))
        toks.pop_back();
    size_t first = 0;
    while (first < toks.size() && toks[first].kind == Tok::Space) ++first;
    if (first == toks.size()) {
        t.error = "empty statement";
        return t;
    }
    // words of the statement head, for classification
    std::vector<std::string_view> head;
    for (size_t i = first; i < toks.size() && head.size() < 6; ++i) {
        if (toks[i].kind == Tok::Space) continue;
        if (toks[i].kind != Tok::Word && toks[i].kind != Tok::Quoted) break;
        head.push_back(toks[i].text);
    }
    auto headIs = [&](size_t i, std::string_view w) { return i < head.size() && equalsNoCase(head[i], w); };
    auto tranWord = [&](size_t i) {
        return headIs(i, "tran") || headIs(i, "transaction") || headIs(i, "work");
    };
    const Token& lead = toks[first];

    if (headIs(0, "begin") && (head.size() == 1 || headIs(1, "tran") || headIs(1, "transaction"))) {
        t.kind = StatementKind::BeginTransaction;
        if (head.size() > 2) t.transactionName = std::string(head[2]);
        return t;
    }
    if (headIs(0, "commit") || headIs(0, "rollback")) {
        t.kind = headIs(0, "commit") ? StatementKind::CommitTransaction : StatementKind::RollbackTransaction;
        size_t nameAt = tranWord(1) ? 2 : 1;
        if (head.size() > nameAt) t.transactionName = std::string(head[nameAt]);
        return t;
    }
    if (headIs(0, "set") && headIs(1, "transaction") && headIs(2, "isolation")) {
        t.kind = StatementKind::SetIsolation;
        return t;
    }
    if (headIs(0, "select") || headIs(0, "with") || (lead.kind == Tok::Op && lead.text == "(")) {
        t.kind = StatementKind::Select;
    } else if (headIs(0, "insert")) {
        t.kind = StatementKind::Insert;
    } else if (headIs(0, "update")) {
        t.kind = StatementKind::Update;
    } else if (headIs(0, "delete")) {
        t.kind = StatementKind::Delete;
    }

    std::string text;
    if (dialect == Dialect::TSql) {
        // The server reads the dialect itself: everything as written except the host variables.
        Renderer r(dialect, t);
        for (size_t i = first; i < toks.size(); ++i) {
            const Token& k = toks[i];
            if (k.kind == Tok::Host)
                text += r.host(k.text);
            else if (k.kind == Tok::Quoted)
                text.append(k.text.data() - 1, k.text.size() + 2);  // with its quotes or brackets
            else
                text += k.text;
        }
        placeholders(text, dialect, t);
        return t;
    }

    std::vector<Node> tree;
    size_t pos = first;
    if (auto e = buildTree(toks, pos, tree, 0); !e.empty()) {
        t.error = std::move(e);
        return t;
    }
    Renderer r(dialect, t);
    if (dialect == Dialect::PostgreSQL && columns && t.kind == StatementKind::Select)
        r.setNotNullKeys(orderKeysNotNull(toks, first, *columns));
    if (dialect == Dialect::PostgreSQL) r.setColumns(columns);
    // names are numbered in the order the statement shows them, whatever order the rewrites render them in
    for (size_t i = first; i < toks.size(); ++i)
        if (toks[i].kind == Tok::Host) r.host(toks[i].text);
    if (headIs(0, "create") && headIs(1, "table")) {
        text = r.createTable(tree);
    } else if (headIs(0, "create") && (headIs(1, "index") || headIs(2, "index") || headIs(3, "index"))) {
        text = r.createIndex(tree);
    } else if (headIs(0, "alter") && headIs(1, "table")) {
        text = r.alterTableAdd(tree);
    } else {
        text = r.seq(tree, 0, tree.size());
    }
    if (r.failed()) {
        t.hostNames.clear();
        return t;
    }
    // The server reads a common table expression that names itself as a recursive one; PostgreSQL does so
    // only after WITH RECURSIVE (which reads every other one as a plain WITH does).
    if (dialect == Dialect::PostgreSQL && headIs(0, "with") && !headIs(1, "recursive") &&
        startsWithNoCase(text, "with"))
        text.insert(4, " RECURSIVE");

    placeholders(text, dialect, t);
    return t;
}

// Turns the host-variable markers of the final text into the back-end's numbered placeholders.
static void placeholders(const std::string& text, Dialect dialect, Translation& t) {
    t.sql.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\1') {
            t.sql += text[i];
            continue;
        }
        size_t end = text.find('\2', i);
        int idx = 0;
        std::from_chars(text.data() + i + 1, text.data() + end, idx);
        t.sql += dialect == Dialect::PostgreSQL ? '$' : '?';
        t.sql += std::to_string(idx + 1);
        t.placeholders.push_back(idx);
        i = end;
    }
}

}  // namespace vt::sql
