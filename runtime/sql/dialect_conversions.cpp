// Rewrites on the rendered units of one level of a statement: select-list aliases, the comparisons in
// which the server converts one side to the type of the other, the place of nulls in an ORDER BY, and
// long AND/OR chains.
#include <cstddef>
#include <string>
#include <vector>

#include "sql/dialect_units.h"
#include "text/text.h"

namespace vt::sql::detail {
namespace {

bool isKeyword(const Unit& u, std::string_view w) {
    return u.word && equalsNoCase(u.word->text, w);
}

size_t skipSpaces(const std::vector<Unit>& units, size_t i) {
    while (i < units.size() && units[i].kind == U::Space) ++i;
    return i;
}

// The text of a string literal unit: without its quotes, doubled quotes single.
std::string literalText(std::string_view lit) {
    std::string r;
    for (size_t i = 1; i + 1 < lit.size(); ++i) {
        r += lit[i];
        if (lit[i] == '\'') ++i;
    }
    return r;
}

// Where a select list ends at its own level.
bool endsSelectItem(const Unit& u) {
    if (u.kind == U::Boundary && !u.word) return u.text == "," || u.text == ";";
    static constexpr std::string_view kWords[] = {"from",   "into",  "where", "group", "order",
                                                  "having", "union", "for",   "limit"};
    for (std::string_view w : kWords)
        if (isKeyword(u, w)) return true;
    return false;
}

// The non-blank units of one operand of the comparison at `k`: [first, last], walking away from it in
// `step` direction until a unit that ends an operand. Empty (first > last) when there is none.
struct Range {
    size_t first = 1, last = 0;
    size_t size() const { return first > last ? 0 : last - first + 1; }
};

Range operandBefore(const std::vector<Unit>& units, size_t k) {
    Range r;
    size_t i = k;
    while (i > 0 && !endsOperand(units[i - 1].kind)) --i;
    i = skipSpaces(units, i);
    size_t j = k;
    while (j > i && units[j - 1].kind == U::Space) --j;
    if (j > i) r = {i, j - 1};
    return r;
}

Range operandAfter(const std::vector<Unit>& units, size_t k) {
    Range r;
    size_t i = skipSpaces(units, k + 1);
    size_t j = i;
    while (j < units.size() && !endsOperand(units[j].kind)) ++j;
    while (j > i && units[j - 1].kind == U::Space) --j;
    if (j > i) r = {i, j - 1};
    return r;
}

// One number literal, signed or not.
bool isNumber(const std::vector<Unit>& units, Range r) {
    if (r.size() == 1) return units[r.first].kind == U::NumLit;
    return r.size() == 2 && (units[r.first].kind == U::Minus || units[r.first].kind == U::Plus) &&
           units[r.last].kind == U::NumLit;
}

// A text literal written as a date, with or without a time: 'yyyy-mm-dd', 'yyyy/m/d hh:mm:ss'.
bool isDateLiteral(const std::vector<Unit>& units, Range r) {
    if (r.size() != 1 || units[r.first].kind != U::StrLit) return false;
    const std::string& s = units[r.first].text;  // with its quotes
    auto digits = [&](size_t& i, size_t least, size_t most) {
        size_t b = i;
        while (i < s.size() && i - b < most && s[i] >= '0' && s[i] <= '9') ++i;
        return i - b >= least;
    };
    size_t i = 1;
    if (!digits(i, 4, 4) || i >= s.size() || (s[i] != '-' && s[i] != '/')) return false;
    const char sep = s[i++];
    if (!digits(i, 1, 2) || i >= s.size() || s[i++] != sep || !digits(i, 1, 2)) return false;
    return s[i] == '\'' || s[i] == ' ';
}

bool isLiteral(const std::vector<Unit>& units, Range r) {
    return isNumber(units, r) ||
           (r.size() == 1 && (units[r.first].kind == U::StrLit || units[r.first].kind == U::HostVar));
}

// Replaces the units of `r` by one operand: `before` + their text + `after`.
void wrap(std::vector<Unit>& units, Range r, std::string_view before, std::string_view after) {
    std::string text(before);
    for (size_t i = r.first; i <= r.last; ++i) {
        text += units[i].text;
        if (i != r.first) units[i] = {U::Space, std::string()};
    }
    text += after;
    units[r.first] = {U::Operand, std::move(text)};
}

constexpr size_t kChainRun = 64;

bool isChainWord(const Unit& u) {
    return isKeyword(u, "or") || isKeyword(u, "and");
}

// Words and signs that may stand inside one term of an AND/OR chain; any other boundary ends the chain.
bool insideCondition(const Unit& u) {
    if (u.kind != U::Boundary) return true;
    static constexpr std::string_view kWords[] = {"or",     "and",    "not", "between", "is",   "in",
                                                  "exists", "escape", "all", "any",     "some", "collate"};
    for (std::string_view w : kWords)
        if (isKeyword(u, w)) return true;
    return false;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Renders [b, e), one chain of terms joined by `op` ("or", then "and" inside each term). A chain longer
// than kChainRun becomes runs of kChainRun terms in parentheses, runs of runs likewise, so that the
// depth of the back-end's tree grows with the logarithm of the length. AND and OR are associative, so
// the grouping changes no result.
std::string chain(const std::vector<Unit>& units, size_t b, size_t e, bool orLevel) {
    std::vector<std::pair<size_t, size_t>> terms;
    std::vector<size_t> ops;
    size_t start = b;
    int betweens = 0;
    for (size_t k = b; k < e; ++k) {
        if (isKeyword(units[k], "between")) ++betweens;
        if (!isKeyword(units[k], orLevel ? "or" : "and")) continue;
        if (!orLevel && betweens > 0) {  // the AND of "between x and y"
            --betweens;
            continue;
        }
        terms.emplace_back(start, k);
        ops.push_back(k);
        start = k + 1;
    }
    terms.emplace_back(start, e);
    auto term = [&](size_t i) {
        if (orLevel) return chain(units, terms[i].first, terms[i].second, false);
        std::string s;
        for (size_t k = terms[i].first; k < terms[i].second; ++k) s += units[k].text;
        return s;
    };
    std::string s;
    if (terms.size() <= kChainRun) {
        for (size_t i = 0; i < terms.size(); ++i) {
            if (i) s += units[ops[i - 1]].text;
            s += term(i);
        }
        return s;
    }
    const std::string glue = " " + units[ops[0]].text + " ";
    std::vector<std::string> parts;
    parts.reserve(terms.size());
    for (size_t i = 0; i < terms.size(); ++i) parts.push_back(trimmed(term(i)));
    while (parts.size() > kChainRun) {
        std::vector<std::string> runs;
        for (size_t i = 0; i < parts.size(); i += kChainRun) {
            std::string run = "(";
            for (size_t k = i; k < parts.size() && k < i + kChainRun; ++k) {
                if (k != i) run += glue;
                run += parts[k];
            }
            runs.push_back(run + ")");
        }
        parts = std::move(runs);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += glue;
        s += parts[i];
    }
    return s;
}

}  // namespace

void nameSelectAliases(std::vector<Unit>& units) {
    std::vector<Unit> out;
    bool inList = false, atItem = false;
    std::string alias;  // of the current item
    auto closeItem = [&] {
        if (alias.empty()) return;
        size_t end = out.size();
        while (end > 0 && out[end - 1].kind == U::Space) --end;
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(end),
                   Unit{U::Boundary, " AS " + quotedName(alias)});
        alias.clear();
    };
    for (size_t i = 0; i < units.size(); ++i) {
        Unit& u = units[i];
        if (isKeyword(u, "select")) {
            closeItem();
            inList = atItem = true;
        } else if (inList && endsSelectItem(u)) {
            closeItem();
            inList = u.kind == U::Boundary && !u.word && u.text == ",";
            atItem = inList;
        } else if (atItem && u.kind != U::Space && !isKeyword(u, "distinct") && !isKeyword(u, "all")) {
            atItem = false;
            size_t eq = skipSpaces(units, i + 1);
            if (u.kind == U::StrLit && eq < units.size() && units[eq].kind == U::Compare &&
                units[eq].text == "=") {
                alias = literalText(u.text);
                i = skipSpaces(units, eq + 1) - 1;
                continue;
            }
        }
        out.push_back(std::move(u));
    }
    closeItem();
    units = std::move(out);
}

void convertComparedValues(std::vector<Unit>& units) {
    bool assignments = false;  // the "=" of UPDATE ... SET assigns
    for (size_t k = 0; k < units.size(); ++k) {
        if (isKeyword(units[k], "set") || isKeyword(units[k], "where"))
            assignments = isKeyword(units[k], "set");
        if (units[k].kind != U::Compare || assignments) continue;
        Range l = operandBefore(units, k), r = operandAfter(units, k);
        if (!l.size() || !r.size()) continue;
        const bool lDate =
            (l.size() == 1 && units[l.first].dateText) || (isDateLiteral(units, l) && !isLiteral(units, r));
        const bool rDate =
            (r.size() == 1 && units[r.first].dateText) || (isDateLiteral(units, r) && !isLiteral(units, l));
        if (lDate || rDate) {
            // the date text becomes that day's datetime; so does the other side when it reads as one
            wrap(units, l, "(vt_datekey(", ") COLLATE NOCASE)");
            wrap(units, r, "(vt_datekey(", ") COLLATE NOCASE)");
        } else if (isNumber(units, r) && !isLiteral(units, l)) {
            // a text column compared with a number is read as a number
            wrap(units, r, "CAST(", " AS NUMERIC)");
        } else if (isNumber(units, l) && !isLiteral(units, r)) {
            wrap(units, l, "CAST(", " AS NUMERIC)");
        }
    }
}

void sortNullsLowest(std::vector<Unit>& units, const std::vector<bool>& notNull) {
    // Words that end the ORDER BY list at its own level.
    static constexpr std::string_view kListEnd[] = {"limit", "offset", "fetch", "for", "union", "option"};
    auto endsList = [&](const Unit& u) {
        if (u.kind == U::Boundary && !u.word && u.text == ";") return true;
        for (std::string_view w : kListEnd)
            if (isKeyword(u, w) || (u.kind == U::Operand && equalsNoCase(u.text, w))) return true;
        return false;
    };
    // The last unit of the key that ends before `end` carries its direction.
    size_t keyIndex = 0;
    auto placeNulls = [&](size_t begin, size_t end) {
        const size_t index = keyIndex++;
        if (index < notNull.size() && notNull[index]) return;
        size_t last = end;
        while (last > begin && units[last - 1].kind == U::Space) --last;
        if (last == begin) return;
        Unit& tail = units[last - 1];
        tail.text += isKeyword(tail, "desc") ? " NULLS LAST" : " NULLS FIRST";
    };
    for (size_t i = 0; i < units.size(); ++i) {
        if (!isKeyword(units[i], "order")) continue;
        const size_t by = skipSpaces(units, i + 1);
        if (by >= units.size() || !isKeyword(units[by], "by")) continue;
        size_t key = by + 1, k = key;
        keyIndex = 0;
        for (; k < units.size() && !endsList(units[k]); ++k) {
            if (units[k].kind == U::Boundary && !units[k].word && units[k].text == ",") {
                placeNulls(key, k);
                key = k + 1;
            }
        }
        placeNulls(key, k);
        i = k;
    }
}

std::string joinUnits(const std::vector<Unit>& units, Dialect dialect) {
    std::string s;
    size_t total = 0;
    for (const Unit& u : units) total += u.text.size();
    s.reserve(total + 8);
    size_t i = 0;
    while (i < units.size()) {
        if (dialect != Dialect::SQLite || !insideCondition(units[i])) {
            s += units[i++].text;
            continue;
        }
        size_t e = i, links = 0;
        for (; e < units.size() && insideCondition(units[e]); ++e) links += isChainWord(units[e]);
        if (links < kChainRun) {
            for (; i < e; ++i) s += units[i].text;
            continue;
        }
        while (i < e && units[i].kind == U::Space) s += units[i++].text;
        size_t last = e;
        while (last > i && units[last - 1].kind == U::Space) --last;
        s += chain(units, i, last, true);
        for (i = last; i < e; ++i) s += units[i].text;
    }
    return s;
}

}  // namespace vt::sql::detail
