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
//     same rule from operators of its support SQL, so "+" passes through there;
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
#include "sql/dialect.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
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
        if (c == 1 || c == 2) return "control character in statement";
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
                if (at(i) == 1 || at(i) == 2) return "control character in statement";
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
                if (at(i) == 1 || at(i) == 2) return "control character in statement";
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
// Tree: leaves, "( ... )" groups and "CASE ... END" blocks.

struct Node {
    enum Kind : uint8_t { Leaf, Paren, Case } kind = Leaf;
    const Token* tok = nullptr;     // Leaf: the token; Case: the CASE word
    const Token* endTok = nullptr;  // Case: the END word
    std::vector<Node> kids;
};

bool isWord(const Node& n, std::string_view w) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Word && equalsNoCase(n.tok->text, w);
}
bool isOp(const Node& n, std::string_view op) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Op && n.tok->text == op;
}
bool isSpace(const Node& n) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Space;
}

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

// ---------------------------------------------------------------------------------------------------------
// Rendering

// Words that end an operand: "+" never reaches across them.
bool isBoundaryWord(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "select",  "from",       "where",  "and",        "or",     "not",   "in",      "is",      "between",
        "when",    "then",       "else",   "as",         "on",     "join",  "inner",   "left",    "right",
        "outer",   "full",       "cross",  "order",      "group",  "by",    "having",  "set",     "values",
        "into",    "union",      "all",    "distinct",   "escape", "asc",   "desc",    "top",     "exists",
        "insert",  "update",     "delete", "create",     "table",  "index", "unique",  "primary", "key",
        "default", "references", "check",  "constraint", "limit",  "like",  "collate", "with",    "for",
        "go",      "drop",       "alter",  "add"};
    for (std::string_view k : kWords)
        if (equalsNoCase(w, k)) return true;
    return false;
}

struct DeclaredType {
    std::string base;       // lower case, "double precision" / "long varchar" joined by one blank
    std::vector<int> args;  // (n) or (p, s)
    bool identity = false;
};

class Renderer {
  public:
    Renderer(Dialect d, Translation& t) : d_(d), t_(t) {}

    bool failed() const { return !t_.error.empty(); }
    void fail(std::string msg) {
        if (t_.error.empty()) t_.error = std::move(msg);
    }

    std::string seq(const std::vector<Node>& nodes, size_t b, size_t e);
    std::string host(std::string_view name);
    std::string createTable(const std::vector<Node>& nodes);
    std::string createIndex(const std::vector<Node>& nodes);
    std::string alterTableAdd(const std::vector<Node>& nodes);

  private:
    std::string call(const Node& name, const Node& paren);
    bool isDateTextConvert(const Node& name, const Node& paren);
    std::string quoted(std::string_view name) const;
    bool parseType(const std::vector<Node>& nodes, size_t b, size_t e, DeclaredType& out);
    std::string columnType(const DeclaredType& t, bool& text);
    std::string castType(const DeclaredType& t);
    std::string datePart(const std::vector<Node>& nodes, size_t b, size_t e);
    std::string convert(const std::vector<Node>& kids, const std::vector<std::pair<size_t, size_t>>& args);
    std::string column(const std::vector<Node>& nodes, size_t b, size_t e, bool& identity,
                       bool firstIdentity);
    std::vector<std::pair<size_t, size_t>> splitArgs(const std::vector<Node>& kids) const;
    std::string arg(const std::vector<Node>& kids, std::pair<size_t, size_t> r);

    Dialect d_;
    Translation& t_;
};

// SQLite: a text computed by a function has no column collation; this gives it the text columns' one,
// so that comparing it ignores case as comparing the column would.
std::string nocase(std::string expr) {
    return "(" + expr + " COLLATE NOCASE)";
}

std::string trim(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A host variable becomes a marker (\1 index \2); translate() turns the markers into placeholders once
// the text is final, so that rewrites may reorder arguments freely.
std::string Renderer::host(std::string_view name) {
    size_t idx = 0;
    for (; idx < t_.hostNames.size(); ++idx)
        if (equalsNoCase(t_.hostNames[idx], name)) break;
    if (idx == t_.hostNames.size()) t_.hostNames.emplace_back(name);
    std::string m = "\1";
    m += std::to_string(idx);
    m += '\2';
    return m;
}

std::string Renderer::quoted(std::string_view name) const {
    return quotedName(name);
}

std::vector<std::pair<size_t, size_t>> Renderer::splitArgs(const std::vector<Node>& kids) const {
    std::vector<std::pair<size_t, size_t>> r;
    size_t b = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (isOp(kids[i], ",")) {
            r.emplace_back(b, i);
            b = i + 1;
        }
    }
    bool blank = true;
    for (size_t i = b; i < kids.size(); ++i) blank = blank && isSpace(kids[i]);
    if (!(r.empty() && blank)) r.emplace_back(b, kids.size());
    return r;
}

std::string Renderer::arg(const std::vector<Node>& kids, std::pair<size_t, size_t> r) {
    return trim(seq(kids, r.first, r.second));
}

// Renders one level of the tree. This is where "+" becomes vt_add() on SQLite (only the operands of
// one additive chain are wrapped, so "a * b + c = d" keeps its precedence), where TOP moves to a LIMIT,
// and where a comparison of two literal or host texts is made case-insensitive.
std::string Renderer::seq(const std::vector<Node>& nodes, size_t b, size_t e) {
    std::vector<Unit> units;
    units.reserve(e - b);
    auto nextNonSpace = [&](size_t i) {
        while (i < e && isSpace(nodes[i])) ++i;
        return i;
    };
    const Token* prevWord = nullptr;
    for (size_t i = b; i < e; ++i) {
        const Node& n = nodes[i];
        if (n.kind == Node::Paren) {
            units.push_back({U::Operand, "(" + seq(n.kids, 0, n.kids.size()) + ")"});
            prevWord = nullptr;
            continue;
        }
        if (n.kind == Node::Case) {
            std::string s(n.tok->text);
            s += seq(n.kids, 0, n.kids.size());
            s += n.endTok->text;
            units.push_back({U::Operand, std::move(s)});
            prevWord = nullptr;
            continue;
        }
        const Token& t = *n.tok;
        switch (t.kind) {
            case Tok::Space:
                units.push_back({U::Space, std::string(t.text)});
                continue;
            case Tok::Number:
                units.push_back({U::NumLit, std::string(t.text)});
                break;
            case Tok::String:
                units.push_back({U::StrLit, std::string(t.text)});
                break;
            case Tok::Host:
                units.push_back({U::HostVar, host(t.text)});
                break;
            case Tok::Quoted:
                units.push_back({U::Operand, quoted(t.text)});
                break;
            case Tok::Word: {
                size_t j = nextNonSpace(i + 1);
                bool tablePosition = prevWord && (equalsNoCase(prevWord->text, "into") ||
                                                  equalsNoCase(prevWord->text, "table") ||
                                                  equalsNoCase(prevWord->text, "references"));
                if (j < e && nodes[j].kind == Node::Paren && !tablePosition && !isBoundaryWord(t.text)) {
                    units.push_back({U::Operand, call(n, nodes[j]), nullptr, isDateTextConvert(n, nodes[j])});
                    i = j;
                } else if (j < e && nodes[j].kind == Node::Paren && !tablePosition &&
                           (equalsNoCase(t.text, "left") || equalsNoCase(t.text, "right"))) {
                    // left( / right( are the string functions, not the joins
                    units.push_back({U::Operand, call(n, nodes[j])});
                    i = j;
                } else if (equalsNoCase(t.text, "like")) {
                    units.push_back({U::Like, std::string(t.text), &t});
                } else if (isBoundaryWord(t.text)) {
                    units.push_back({U::Boundary, std::string(t.text), &t});
                } else {
                    units.push_back({U::Operand, std::string(t.text)});
                }
                prevWord = &t;
                continue;
            }
            case Tok::Op: {
                std::string_view o = t.text;
                if (o == "+")
                    units.push_back({U::Plus, "+"});
                else if (o == "-")
                    units.push_back({U::Minus, "-"});
                else if (o == "*" || o == "/" || o == "%")
                    units.push_back({U::MulOp, std::string(o)});
                else if (o == "." || o == "::")
                    units.push_back({U::Dot, std::string(o)});
                else if (o == "=" || o == "<>" || o == "!=" || o == "<" || o == ">" || o == "<=" || o == ">=")
                    units.push_back({U::Compare, std::string(o)});
                else if (o == "!<")
                    units.push_back({U::Compare, ">="});
                else if (o == "!>")
                    units.push_back({U::Compare, "<="});
                else
                    units.push_back({U::Boundary, std::string(o)});
                break;
            }
        }
        prevWord = nullptr;
    }

    // SELECT [DISTINCT|ALL] TOP n ... -> SELECT [DISTINCT|ALL] ... LIMIT n
    std::string limit;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!(units[i].word && equalsNoCase(units[i].word->text, "select"))) continue;
        size_t k = i + 1;
        auto skip = [&] {
            while (k < units.size() && units[k].kind == U::Space) ++k;
        };
        skip();
        if (k < units.size() && units[k].word &&
            (equalsNoCase(units[k].word->text, "distinct") || equalsNoCase(units[k].word->text, "all"))) {
            ++k;
            skip();
        }
        if (k < units.size() && units[k].word && equalsNoCase(units[k].word->text, "top")) {
            size_t top = k;
            ++k;
            skip();
            if (k >= units.size() ||
                (units[k].kind != U::NumLit && units[k].kind != U::Operand && units[k].kind != U::HostVar)) {
                fail("TOP needs a row count");
                return {};
            }
            limit = units[k].text;
            size_t end = k + 1;
            if (end < units.size() && units[end].kind == U::Space) ++end;
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(top),
                        units.begin() + static_cast<std::ptrdiff_t>(end));
        }
        break;
    }

    nameSelectAliases(units);

    auto prevIdx = [&](size_t k) -> std::ptrdiff_t {
        std::ptrdiff_t p = static_cast<std::ptrdiff_t>(k) - 1;
        while (p >= 0 && units[p].kind == U::Space) --p;
        return p;
    };

    // "+" on SQLite: every additive chain that holds a binary "+" is rebuilt left to right.
    if (d_ == Dialect::SQLite) {
        std::vector<Unit> out;
        out.reserve(units.size());
        size_t i = 0;
        while (i < units.size()) {
            if (endsOperand(units[i].kind)) {
                out.push_back(std::move(units[i++]));
                continue;
            }
            size_t j = i;
            while (j < units.size() && !endsOperand(units[j].kind)) ++j;
            // binary + or - : preceded (within the segment) by a value
            auto binary = [&](size_t k) {
                std::ptrdiff_t p = prevIdx(k);
                return p >= static_cast<std::ptrdiff_t>(i) && isValue(units[p].kind);
            };
            bool anyPlus = false;
            for (size_t k = i; k < j && !anyPlus; ++k) anyPlus = units[k].kind == U::Plus && binary(k);
            if (!anyPlus) {
                for (size_t k = i; k < j; ++k) out.push_back(std::move(units[k]));
                i = j;
                continue;
            }
            size_t lead = i, trail = j;
            while (lead < trail && units[lead].kind == U::Space) out.push_back(std::move(units[lead++]));
            while (trail > lead && units[trail - 1].kind == U::Space) --trail;
            std::string acc, term;
            bool accNum = true, termNum = true, first = true, added = false;
            int termValues = 0;
            char pending = 0;
            auto flush = [&] {
                termNum = termNum && termValues > 0;
                std::string tt = trim(term);
                if (first) {
                    acc = tt;
                    accNum = termNum;
                    first = false;
                } else if (pending == '+' && !(accNum && termNum)) {
                    acc = "vt_add(" + acc + ", " + tt + ")";
                    added = true;
                    accNum = false;
                } else {
                    acc += ' ';
                    acc += pending;
                    acc += ' ';
                    acc += tt;
                    accNum = accNum && termNum;
                }
                term.clear();
                termNum = true;
                termValues = 0;
            };
            for (size_t k = lead; k < trail; ++k) {
                U kind = units[k].kind;
                if ((kind == U::Plus || kind == U::Minus) && binary(k)) {
                    flush();
                    pending = kind == U::Plus ? '+' : '-';
                    continue;
                }
                // a term of number literals only ("2.5 * 3", "-1") needs no vt_add
                if (isValue(kind)) {
                    ++termValues;
                    if (kind != U::NumLit) termNum = false;
                } else if (kind != U::Space && kind != U::Plus && kind != U::Minus && kind != U::MulOp) {
                    termNum = false;
                }
                term += units[k].text;
            }
            flush();
            out.push_back({U::Operand, added ? nocase(std::move(acc)) : std::move(acc)});
            for (size_t k = trail; k < j; ++k) out.push_back(std::move(units[k]));
            i = j;
        }
        units = std::move(out);
        convertComparedValues(units);
    }

    // 'a' = :b: two texts that come from no column compare without case, as column texts do.
    for (size_t k = 0; k < units.size(); ++k) {
        if (units[k].kind != U::Compare && units[k].kind != U::Like) continue;
        if (d_ == Dialect::SQLite && units[k].kind == U::Like) continue;  // LIKE ignores case there anyway
        std::ptrdiff_t p = prevIdx(k);
        size_t q = k + 1;
        while (q < units.size() && units[q].kind == U::Space) ++q;
        if (p < 0 || q >= units.size()) continue;
        auto literal = [](U u) { return u == U::StrLit || u == U::HostVar; };
        if (!literal(units[p].kind) || !literal(units[q].kind)) continue;
        std::ptrdiff_t pp = prevIdx(static_cast<size_t>(p));
        size_t qq = q + 1;
        while (qq < units.size() && units[qq].kind == U::Space) ++qq;
        if ((pp >= 0 && !endsOperand(units[pp].kind)) || (qq < units.size() && !endsOperand(units[qq].kind)))
            continue;
        if (d_ == Dialect::SQLite)
            units[p].text += " COLLATE NOCASE";
        else
            units[p].text = "CAST(" + units[p].text + " AS citext)";
    }

    std::string s = joinUnits(units, d_);
    if (!limit.empty()) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
        s += " LIMIT ";
        s += limit;
    }
    return s;
}

// Canonical names of the date parts, as the support functions of both back-ends take them.
std::string Renderer::datePart(const std::vector<Node>& nodes, size_t b, size_t e) {
    std::string_view w;
    for (size_t i = b; i < e; ++i) {
        if (isSpace(nodes[i])) continue;
        if (nodes[i].kind == Node::Leaf &&
            (nodes[i].tok->kind == Tok::Word || nodes[i].tok->kind == Tok::String) && w.empty()) {
            w = nodes[i].tok->text;
            if (nodes[i].tok->kind == Tok::String) w = w.substr(1, w.size() - 2);
            continue;
        }
        w = {};
        break;
    }
    struct P {
        std::string_view name, canon;
    };
    static constexpr P kParts[] = {
        {"dd", "day"},      {"d", "day"},        {"day", "day"},   {"mm", "month"},      {"m", "month"},
        {"month", "month"}, {"yy", "year"},      {"yyyy", "year"}, {"year", "year"},     {"hh", "hour"},
        {"hour", "hour"},   {"mi", "minute"},    {"n", "minute"},  {"minute", "minute"}, {"ss", "second"},
        {"s", "second"},    {"second", "second"}};
    for (const P& p : kParts)
        if (equalsNoCase(w, p.name)) return "'" + std::string(p.canon) + "'";
    fail("unknown date part '" + std::string(w) + "'");
    return {};
}

bool Renderer::parseType(const std::vector<Node>& nodes, size_t b, size_t e, DeclaredType& out) {
    size_t i = b;
    auto skip = [&] {
        while (i < e && isSpace(nodes[i])) ++i;
    };
    skip();
    if (i >= e || nodes[i].kind != Node::Leaf || nodes[i].tok->kind != Tok::Word) return false;
    out.base = Lower(nodes[i].tok->text);
    ++i;
    skip();
    if (i < e && ((out.base == "double" && isWord(nodes[i], "precision")) ||
                  (out.base == "long" && (isWord(nodes[i], "varchar") || isWord(nodes[i], "binary"))))) {
        out.base += ' ';
        out.base += Lower(nodes[i].tok->text);
        ++i;
        skip();
    }
    if (i < e && nodes[i].kind == Node::Paren) {
        for (const Node& k : nodes[i].kids) {
            if (isSpace(k) || isOp(k, ",")) continue;
            if (k.kind == Node::Leaf && k.tok->kind == Tok::Number) {
                int v = 0;
                std::from_chars(k.tok->text.data(), k.tok->text.data() + k.tok->text.size(), v);
                out.args.push_back(v);
            } else if (isWord(k, "max")) {
                out.args.push_back(-1);
            } else {
                return false;
            }
        }
        ++i;
    }
    return i == e || (skip(), i == e);
}

enum class Family { Text, Int, BigInt, SmallInt, Real, Decimal, DateTime, Date, Time, Bit, Blob, Unknown };

Family family(const std::string& b) {
    if (b == "char" || b == "varchar" || b == "nchar" || b == "nvarchar" || b == "text" || b == "ntext" ||
        b == "long varchar" || b == "character")
        return Family::Text;
    if (b == "int" || b == "integer" || b == "long") return Family::Int;
    if (b == "bigint") return Family::BigInt;
    if (b == "smallint" || b == "tinyint") return Family::SmallInt;
    if (b == "real" || b == "float" || b == "double" || b == "double precision") return Family::Real;
    if (b == "decimal" || b == "numeric" || b == "money" || b == "smallmoney") return Family::Decimal;
    if (b == "datetime" || b == "smalldatetime" || b == "timestamp") return Family::DateTime;
    if (b == "date") return Family::Date;
    if (b == "time") return Family::Time;
    if (b == "bit") return Family::Bit;
    if (b == "image" || b == "blob" || b == "binary" || b == "varbinary" || b == "long binary")
        return Family::Blob;
    return Family::Unknown;
}

std::pair<int, int> decimalArgs(const DeclaredType& t) {
    if (t.base == "money") return {19, 4};
    if (t.base == "smallmoney") return {10, 4};
    int p = t.args.size() > 0 ? t.args[0] : 18;
    int s = t.args.size() > 1 ? t.args[1] : 0;
    return {p, s};
}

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

// The target of CAST(x AS type): the server's names the back-end lacks are replaced.
std::string Renderer::castType(const DeclaredType& t) {
    Family f = family(t.base);
    auto withArgs = [&](std::string name) {
        if (t.args.empty()) return name;
        name += '(';
        for (size_t i = 0; i < t.args.size(); ++i) {
            if (i) name += ',';
            name += std::to_string(t.args[i]);
        }
        return name + ')';
    };
    if (d_ == Dialect::SQLite) {
        switch (f) {
            case Family::Text:
                return "TEXT";
            case Family::Int:
            case Family::BigInt:
            case Family::SmallInt:
            case Family::Bit:
                return "INTEGER";
            case Family::Real:
                return "REAL";
            case Family::Decimal:
                return "NUMERIC";
            case Family::Unknown:
                fail("unknown type " + t.base);
                return {};
            default:
                return withArgs(t.base);
        }
    }
    bool text;
    if (f == Family::Text)
        return (t.base == "char" || t.base == "nchar") && !t.args.empty() ? withArgs("char") : "citext";
    if (f == Family::Unknown) {
        fail("unknown type " + t.base);
        return {};
    }
    return columnType(t, text);
}

// The styles of convert(char(n), datetime, style): the back-ends' formats for each.
struct DateStyle {
    int style;
    const char* sqlite;
    const char* pg;
    bool date;  // the text starts with the date
};
constexpr DateStyle kDateStyles[] = {{121, "%Y-%m-%d %H:%M:%f", "YYYY-MM-DD HH24:MI:SS.MS", true},
                                     {120, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS", true},
                                     {23, "%Y-%m-%d", "YYYY-MM-DD", true},
                                     {112, "%Y%m%d", "YYYYMMDD", true},
                                     {111, "%Y/%m/%d", "YYYY/MM/DD", true},
                                     {102, "%Y.%m.%d", "YYYY.MM.DD", true},
                                     {108, "%H:%M:%S", "HH24:MI:SS", false}};

// convert(char(n), x, style) with a style that writes a date: the server reads such a text back as a
// datetime when it is compared with one.
bool Renderer::isDateTextConvert(const Node& name, const Node& paren) {
    if (!equalsNoCase(name.tok->text, "convert")) return false;
    auto args = splitArgs(paren.kids);
    DeclaredType t;
    if (args.size() != 3 || !parseType(paren.kids, args[0].first, args[0].second, t) ||
        family(t.base) != Family::Text)
        return false;
    const Node* style = nullptr;
    for (size_t i = args[2].first; i < args[2].second; ++i)
        if (!isSpace(paren.kids[i])) style = style ? nullptr : &paren.kids[i];
    if (!style || style->kind != Node::Leaf || style->tok->kind != Tok::Number) return false;
    for (const DateStyle& s : kDateStyles)
        if (s.date && style->tok->text == std::to_string(s.style)) return true;
    return false;
}

// convert(type, x [, style]): the server's conversions, including its failure on text that is no number.
std::string Renderer::convert(const std::vector<Node>& kids,
                              const std::vector<std::pair<size_t, size_t>>& args) {
    if (args.size() < 2 || args.size() > 3) {
        fail("convert takes a type, a value and an optional style");
        return {};
    }
    DeclaredType t;
    if (!parseType(kids, args[0].first, args[0].second, t)) {
        fail("convert: cannot read the target type");
        return {};
    }
    std::string x = arg(kids, args[1]);
    int style = -1;
    if (args.size() == 3) {
        std::string s = arg(kids, args[2]);
        auto r = std::from_chars(s.data(), s.data() + s.size(), style);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            fail("convert: the style must be a number");
            return {};
        }
    }
    const bool sqlite = d_ == Dialect::SQLite;
    switch (family(t.base)) {
        case Family::Text: {
            int n = t.args.empty() || t.args[0] <= 0 ? 30 : t.args[0];
            std::string len = std::to_string(n);
            if (style >= 0) {
                for (const DateStyle& s : kDateStyles) {
                    if (s.style != style) continue;
                    if (sqlite)
                        return nocase("substr(strftime('" + std::string(s.sqlite) + "', " + x + "), 1, " +
                                      len + ")");
                    return "CAST(left(to_char(CAST(" + x + " AS timestamp), '" + s.pg + "'), " + len +
                           ") AS citext)";
                }
                fail("convert: unsupported style " + std::to_string(style));
                return {};
            }
            if (sqlite) return nocase("substr(CAST(" + x + " AS TEXT), 1, " + len + ")");
            return "CAST(left(CAST(" + x + " AS text), " + len + ") AS citext)";
        }
        case Family::Int:
        case Family::BigInt:
        case Family::SmallInt:
        case Family::Bit:
            return "vt_int(" + x + ")";
        case Family::Decimal: {
            auto [p, s] = decimalArgs(t);
            if (sqlite) return "vt_decimal(" + x + ", " + std::to_string(s) + ")";
            return "CAST(" + x + " AS numeric(" + std::to_string(p) + "," + std::to_string(s) + "))";
        }
        case Family::Real:
            if (sqlite) return "vt_decimal(" + x + ", -1)";
            return "CAST(" + x + " AS double precision)";
        case Family::DateTime:
        case Family::Date:
            if (sqlite) return "vt_datetime(" + x + ")";
            return "CAST(" + x + " AS timestamp(0))";
        default:
            break;
    }
    fail("convert: unsupported type " + t.base);
    return {};
}

// One function call: the server's functions are rewritten, any other passes through.
std::string Renderer::call(const Node& nameNode, const Node& paren) {
    const std::string_view name = nameNode.tok->text;
    const std::string fn = Lower(name);
    const auto& kids = paren.kids;
    const bool sqlite = d_ == Dialect::SQLite;
    auto args = splitArgs(kids);
    auto need = [&](size_t n) {
        if (args.size() == n) return true;
        fail(fn + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        return false;
    };
    auto a = [&](size_t i) { return arg(kids, args[i]); };

    if (fn == "getdate" || fn == "now") return need(0) ? "getdate()" : std::string();
    if (fn == "today") return need(0) ? "today()" : std::string();
    if (fn == "isnull") {
        if (!need(2)) return {};
        std::string c = "coalesce(" + a(0) + ", " + a(1) + ")";
        return sqlite ? nocase(std::move(c)) : c;
    }
    if (fn == "convert") return convert(kids, args);
    if (fn == "cast") {
        size_t as = kids.size();
        for (size_t i = kids.size(); i-- > 0;)
            if (isWord(kids[i], "as")) {
                as = i;
                break;
            }
        DeclaredType t;
        if (as == kids.size() || !parseType(kids, as + 1, kids.size(), t)) {
            fail("cast: cannot read the target type");
            return {};
        }
        std::string x = trim(seq(kids, 0, as));
        return "CAST(" + x + " AS " + castType(t) + ")";
    }
    if (fn == "dateadd") {
        if (!need(3)) return {};
        return "vt_dateadd(" + datePart(kids, args[0].first, args[0].second) + ", " + a(1) + ", " + a(2) +
               ")";
    }
    if (fn == "datediff") {
        if (!need(3)) return {};
        return "vt_datediff(" + datePart(kids, args[0].first, args[0].second) + ", " + a(1) + ", " + a(2) +
               ")";
    }
    if (fn == "datepart") {
        if (!need(2)) return {};
        return "vt_datepart(" + datePart(kids, args[0].first, args[0].second) + ", " + a(1) + ")";
    }
    if (fn == "year" || fn == "month" || fn == "day")
        return need(1) ? "vt_datepart('" + fn + "', " + a(0) + ")" : std::string();
    if (fn == "left") {
        if (!need(2)) return {};
        if (sqlite) return nocase("substr(" + a(0) + ", 1, " + a(1) + ")");
        return "CAST(left(CAST(" + a(0) + " AS text), " + a(1) + ") AS citext)";
    }
    if (fn == "right") {
        if (!need(2)) return {};
        if (sqlite) return nocase("vt_right(" + a(0) + ", " + a(1) + ")");
        return "CAST(right(CAST(" + a(0) + " AS text), " + a(1) + ") AS citext)";
    }
    if (fn == "substring") {
        if (!need(3)) return {};
        if (sqlite) return nocase("substr(" + a(0) + ", " + a(1) + ", " + a(2) + ")");
        return "CAST(substr(CAST(" + a(0) + " AS text), " + a(1) + ", " + a(2) + ") AS citext)";
    }
    if (fn == "charindex") {
        if (!need(2)) return {};
        if (sqlite) return "instr(lower(" + a(1) + "), lower(" + a(0) + "))";
        return "strpos(CAST(" + a(1) + " AS citext), CAST(" + a(0) + " AS citext))";
    }
    if (fn == "len") {
        if (!need(1)) return {};
        if (sqlite) return "length(rtrim(" + a(0) + ", ' '))";
        return "length(rtrim(CAST(" + a(0) + " AS text), ' '))";
    }
    if (fn == "upper" || fn == "lower") {
        if (!need(1)) return {};
        if (sqlite) return nocase(fn + "(" + a(0) + ")");
        return "CAST(" + fn + "(CAST(" + a(0) + " AS text)) AS citext)";
    }
    if (fn == "round" && !sqlite) {
        if (!need(2)) return {};
        return "round(CAST(" + a(0) + " AS numeric), " + a(1) + ")";
    }
    std::string s(name);
    s += '(';
    s += seq(kids, 0, kids.size());
    s += ')';
    return s;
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

// CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX ...: both back-ends lack the clustering words.
std::string Renderer::createIndex(const std::vector<Node>& nodes) {
    std::string s;
    size_t last = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (isWord(nodes[i], "clustered") || isWord(nodes[i], "nonclustered")) {
            s += seq(nodes, last, i);
            last = i + 1;
            while (last < nodes.size() && isSpace(nodes[last])) ++last;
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

}  // namespace

static void placeholders(const std::string& text, Dialect dialect, Translation& t);

// Classifies the statement, rewrites it and turns host-variable markers into placeholders.
Translation translate(std::string_view tsql, Dialect dialect) {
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
