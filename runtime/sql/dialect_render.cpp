// The renderer of the T-SQL translator: expressions, function calls, types and the select list of one
// statement, written again for SQLite or PostgreSQL (see dialect.cpp).
#include "sql/dialect.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "sql/dialect_render.h"
#include "text/text.h"

namespace vt::sql::detail {

// ---------------------------------------------------------------------------------------------------------
// Rendering

// Words that end an operand: "+" never reaches across them.
bool isBoundaryWord(std::string_view w) {
    // Left and right are in the list for the joins, so seq() tests for them separately when a
    // parenthesis follows. Any other word here is never taken for a function name: in "x in (1,
    // 2)" the parenthesis is rendered as an operand of its own.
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

// SQLite: a text computed by a function has no column collation; this gives it the text columns' one,
// so that comparing it ignores case as comparing the column would.
std::string nocase(std::string expr) {
    // The outer parentheses keep the collation tied to the whole expression when the result is
    // placed inside a larger one.
    return "(" + expr + " COLLATE NOCASE)";
}

// Text that is all white space gives an empty string, since both ends meet. The casts to unsigned
// char are needed because isspace is undefined for negative char values.
std::string trim(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A host variable becomes a marker (\1 index \2); translate() turns the markers into placeholders once
// the text is final, so that rewrites may reorder arguments freely.
std::string Renderer::host(std::string_view name) {
    // Names match without regard to case, so :id and :ID share one index and one entry in
    // hostNames.
    size_t idx = 0;
    for (; idx < t_.hostNames.size(); ++idx)
        if (equalsNoCase(t_.hostNames[idx], name)) break;
    // The index in a marker is a position in hostNames, so entries may only be appended; removing
    // or reordering them would make markers already written point at another variable.
    if (idx == t_.hostNames.size()) t_.hostNames.emplace_back(name);
    std::string m = "\1";
    m += std::to_string(idx);
    m += '\2';
    return m;
}

std::string Renderer::quoted(std::string_view name) const {
    return quotedName(name);
}

// Gives half-open index ranges into kids, one for each argument. Commas inside nested parentheses
// belong to a child node and do not split here. For "a, b" the kids are a, comma, space, b, and
// the ranges are {0,1} and {2,4}.
std::vector<std::pair<size_t, size_t>> Renderer::splitArgs(const std::vector<Node>& kids) const {
    std::vector<std::pair<size_t, size_t>> r;
    size_t b = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (isOp(kids[i], ",")) {
            r.emplace_back(b, i);
            b = i + 1;
        }
    }
    // Tells "()" from "(x)": with no comma and nothing but space there are no arguments at all.
    // After a comma the last range is added even when blank, so "(a,)" counts as two arguments and
    // fails a check for one.
    bool blank = true;
    for (size_t i = b; i < kids.size(); ++i) blank = blank && isSpace(kids[i]);
    if (!(r.empty() && blank)) r.emplace_back(b, kids.size());
    return r;
}

// Renders through seq(), so calls, additions and host variables nested in an argument are
// rewritten too. Ranges must come from splitArgs() on the same kids.
std::string Renderer::arg(const std::vector<Node>& kids, std::pair<size_t, size_t> r) {
    return trim(seq(kids, r.first, r.second));
}

// Renders one level of the tree. This is where "+" becomes vt_add() on SQLite (only the operands of
// one additive chain are wrapped, so "a * b + c = d" keeps its precedence), where TOP moves to a LIMIT,
// and where a comparison of two literal or host texts is made case-insensitive.
std::string Renderer::seq(const std::vector<Node>& nodes, size_t b, size_t e) {
    // The nodes first become a flat list of units, each with a kind and its finished text. The
    // passes below then work on kinds and neighbours and change the list in place, so their order
    // matters.
    std::vector<Unit> units;
    units.reserve(e - b);
    auto nextNonSpace = [&](size_t i) {
        while (i < e && isSpace(nodes[i])) ++i;
        return i;
    };
    // The word directly before the current node, with only space between. Any other kind of node
    // clears it, which is why the Space case continues without reaching the reset at the end of
    // the loop.
    const Token* prevWord = nullptr;
    for (size_t i = b; i < e; ++i) {
        const Node& n = nodes[i];
        if (n.kind == Node::Paren) {
            // A parenthesised group is finished by its own seq() call and is a single value to
            // this level. A subquery therefore has its TOP turned into a LIMIT inside its own
            // parentheses.
            units.push_back({U::Operand, "(" + seq(n.kids, 0, n.kids.size()) + ")"});
            prevWord = nullptr;
            continue;
        }
        // A whole CASE ... END counts as one value, so the boundary words when, then and else
        // inside it do not cut an addition that surrounds it.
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
                // Number literals keep a kind of their own so that the arithmetic pass can leave
                // sums of whole literals as they are.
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
                // After these words a name with a parenthesis is a table with its column list, as
                // in "insert into t (a, b)", and must not go through call().
                bool tablePosition = prevWord && (equalsNoCase(prevWord->text, "into") ||
                                                  equalsNoCase(prevWord->text, "table") ||
                                                  equalsNoCase(prevWord->text, "references"));
                if (j < e && nodes[j].kind == Node::Paren && !tablePosition && !isBoundaryWord(t.text)) {
                    // The last field records that the call writes a date as text, which can no
                    // longer be told from the rendered string.
                    units.push_back({U::Operand, call(n, nodes[j]), nullptr, isDateTextConvert(n, nodes[j])});
                    // call() has already rendered the parenthesis, so the loop moves past it;
                    // otherwise it would appear twice.
                    i = j;
                } else if (j < e && nodes[j].kind == Node::Paren && !tablePosition &&
                           (equalsNoCase(t.text, "left") || equalsNoCase(t.text, "right"))) {
                    // left( / right( are the string functions, not the joins
                    units.push_back({U::Operand, call(n, nodes[j])});
                    i = j;
                } else if (equalsNoCase(t.text, "like")) {
                    units.push_back({U::Like, std::string(t.text), &t});
                } else if (isBoundaryWord(t.text)) {
                    // The token pointer is stored for keywords only. Later passes look for select,
                    // top, not and escape through it, so a quoted name spelled like a keyword is
                    // not mistaken for one.
                    units.push_back({U::Boundary, std::string(t.text), &t});
                } else {
                    units.push_back({U::Operand, std::string(t.text)});
                }
                prevWord = &t;
                continue;
            }
            case Tok::Op: {
                std::string_view o = t.text;
                // The kind states the role of the operator in the later passes. "!<" and "!>" are
                // written as ">=" and "<=", and whatever is not listed, such as a comma or "||",
                // becomes a boundary that keeps its text.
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
    // Only the first select of this level is examined, then the loop stops. "select distinct top 5
    // name from t" loses "top 5 " here and gets " LIMIT 5" at the very end.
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
            // The count may be a literal, a host variable or an operand such as a parenthesised
            // expression. Anything else, or nothing, fails and gives an empty text.
            if (k >= units.size() ||
                (units[k].kind != U::NumLit && units[k].kind != U::Operand && units[k].kind != U::HostVar)) {
                fail("TOP needs a row count");
                return {};
            }
            // The count is copied before the erase below destroys its unit. If it is a host marker
            // it can move to the end freely, because the marker carries its own index.
            limit = units[k].text;
            size_t end = k + 1;
            // One space after the count goes too, so that "select top 5 a" becomes "select a" with
            // a single space.
            if (end < units.size() && units[end].kind == U::Space) ++end;
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(top),
                        units.begin() + static_cast<std::ptrdiff_t>(end));
        }
        break;
    }

    // Runs once TOP and its count are gone, and before the arithmetic pass folds whole chains into
    // single units.
    nameSelectAliases(units);

    // Index of the nearest unit before k that is not space, or -1 if there is none. It is signed
    // for that reason, and callers must test it before use.
    auto prevIdx = [&](size_t k) -> std::ptrdiff_t {
        std::ptrdiff_t p = static_cast<std::ptrdiff_t>(k) - 1;
        while (p >= 0 && units[p].kind == U::Space) --p;
        return p;
    };

    // "+", "-" and "*" on SQLite: every chain that holds one of them between values is rebuilt left to
    // right through vt_add, vt_sub and vt_mul, which keep money exact ("+" also joins texts). Terms of
    // number literals only need none of them.
    if (d_ == Dialect::SQLite) {
        // The list is rebuilt rather than edited, since a chain of many units shrinks to one.
        // Units that end an operand are copied as they are; the run [i, j) between two of them is
        // treated as one segment.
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
                // A "-" with no value before it in the segment is a sign: in "a * -1" the unit
                // before "-" is the "*", so it stays part of the factor.
                std::ptrdiff_t p = prevIdx(k);
                return p >= static_cast<std::ptrdiff_t>(i) && isValue(units[p].kind);
            };
            // a binary "*": a value before it and a value (after any signs) behind it
            auto product = [&](size_t k) {
                // This keeps the star of "select *" and "t.*" out of the arithmetic, as no value
                // stands directly before it. In "a * -b" the sign is skipped and b is found.
                if (units[k].kind != U::MulOp || units[k].text != "*" || !binary(k)) return false;
                size_t q = k + 1;
                while (q < j &&
                       (units[q].kind == U::Space || units[q].kind == U::Minus || units[q].kind == U::Plus))
                    ++q;
                return q < j && isValue(units[q].kind);
            };
            // Division and modulo alone do not start a rewrite, so "a / b" and a plain column name
            // leave the segment untouched.
            bool rewrite = false;
            for (size_t k = i; k < j && !rewrite; ++k)
                rewrite =
                    ((units[k].kind == U::Plus || units[k].kind == U::Minus) && binary(k)) || product(k);
            if (!rewrite) {
                for (size_t k = i; k < j; ++k) out.push_back(std::move(units[k]));
                i = j;
                continue;
            }
            // Spaces at both ends of the segment stay outside the merged operand, so the result
            // does not run into the words around it.
            size_t lead = i, trail = j;
            while (lead < trail && units[lead].kind == U::Space) out.push_back(std::move(units[lead++]));
            while (trail > lead && units[trail - 1].kind == U::Space) --trail;
            // Three levels build up the result: factor collects raw text, term joins factors, acc
            // joins terms. Thus "a + b * 2 - 1" gives vt_mul(b, 2), then vt_add(a, vt_mul(b, 2)),
            // then vt_sub(vt_add(a, vt_mul(b, 2)), 1). Each has a flag that stays true while it
            // holds whole number literals only.
            std::string acc, term, factor;
            bool accNum = true, termNum = true, first = true, added = false, factorNum = true;
            bool firstFactor = true;
            int termValues = 0, factorValues = 0;
            // These hold the operator read before the part now being collected; it is applied when
            // that part is complete.
            char pending = 0, pendingOp = 0;
            std::string pendingOpText;
            // the factors of one term, joined left to right
            auto flushFactor = [&] {
                // The flag starts out true, so a factor in which no value was seen must be ruled
                // out by the count.
                bool num = factorNum && factorValues > 0;
                std::string ft = trim(factor);
                // The first factor ignores pendingOp, which may still hold the operator of an
                // earlier term.
                if (firstFactor) {
                    term = ft;
                    termNum = num;
                    firstFactor = false;
                } else if (pendingOp == '*' && !(termNum && num)) {
                    // whole literals multiply exactly as they are
                    term = "vt_mul(" + term + ", " + ft + ")";
                    termNum = false;
                } else {
                    // Division, modulo and products of whole literals stay infix. Since the term
                    // so far is the left operand, "a / b * c" becomes "vt_mul(a / b, c)" and the
                    // order from left to right is kept.
                    term += ' ';
                    term += pendingOpText;
                    term += ' ';
                    term += ft;
                    termNum = termNum && num;
                }
                termValues += factorValues;
                factor.clear();
                factorNum = true;
                factorValues = 0;
            };
            auto flush = [&] {
                // The last factor of the term has no operator behind it, so it is joined here
                // before the term is used.
                flushFactor();
                termNum = termNum && termValues > 0;
                std::string tt = trim(term);
                if (first) {
                    acc = tt;
                    accNum = termNum;
                    first = false;
                } else if (!(accNum && termNum)) {
                    // One side that is not a whole literal is enough to need the function: "1 + 2
                    // - a" keeps "1 + 2" and becomes "vt_sub(1 + 2, a)".
                    acc = (pending == '+' ? "vt_add(" : "vt_sub(") + acc + ", " + tt + ")";
                    // Only "+" can produce a text, so only a chain with a vt_add gets the
                    // collation in the end; "a - 1" becomes a bare vt_sub call.
                    added = added || pending == '+';
                    accNum = false;
                } else {
                    acc += ' ';
                    acc += pending;
                    acc += ' ';
                    acc += tt;
                    accNum = accNum && termNum;
                }
                // The term state is reset for the next term, while acc and accNum carry on.
                term.clear();
                termNum = true;
                termValues = 0;
                firstFactor = true;
            };
            for (size_t k = lead; k < trail; ++k) {
                U kind = units[k].kind;
                if ((kind == U::Plus || kind == U::Minus) && binary(k)) {
                    // The finished term belongs to the operator before it, so flush() must run
                    // before pending takes the new one.
                    flush();
                    pending = kind == U::Plus ? '+' : '-';
                    continue;
                }
                if (kind == U::MulOp && binary(k)) {
                    flushFactor();
                    // Here '/' only means "not a product" and covers "%" as well; the symbol that
                    // is written comes from pendingOpText.
                    pendingOp = product(k) ? '*' : '/';
                    pendingOpText = units[k].text;
                    continue;
                }
                // a factor of whole number literals only ("2", "-1"); "0.1" goes through the functions,
                // which add and multiply it exactly
                if (isValue(kind)) {
                    ++factorValues;
                    if (kind != U::NumLit || units[k].text.find_first_of(".eE") != std::string::npos)
                        factorNum = false;
                } else if (kind != U::Space && kind != U::Plus && kind != U::Minus) {
                    factorNum = false;
                }
                factor += units[k].text;
            }
            // No operator follows the last term, so it is added after the loop.
            flush();
            // The whole chain becomes one operand, which the passes below can treat like a single
            // column or value.
            out.push_back({U::Operand, added ? nocase(std::move(acc)) : std::move(acc)});
            for (size_t k = trail; k < j; ++k) out.push_back(std::move(units[k]));
            i = j;
        }
        units = std::move(out);
        // Must follow the rebuild, so that a computed side of a comparison is already one unit.
        convertComparedValues(units);
    }

    // 'a' = :b: two texts that come from no column compare without case, as column texts do.
    for (size_t k = 0; k < units.size(); ++k) {
        if (units[k].kind != U::Compare && units[k].kind != U::Like) continue;
        if (d_ == Dialect::SQLite && units[k].kind == U::Like) continue;  // LIKE ignores case there anyway
        std::ptrdiff_t p = prevIdx(k);
        size_t q = k + 1;
        while (q < units.size() && units[q].kind == U::Space) ++q;
        // A comparison at the edge of this level has no neighbour on one side and is left alone.
        if (p < 0 || q >= units.size()) continue;
        auto literal = [](U u) { return u == U::StrLit || u == U::HostVar; };
        if (!literal(units[p].kind) || !literal(units[q].kind)) continue;
        // The literal must be the whole side of the comparison, so the units beyond both sides
        // have to end an operand. In "x + 'a' = :b" on PostgreSQL the plus before 'a' shows that
        // it is only part of a sum, and nothing is changed.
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

    // LIKE on PostgreSQL ignores case as the text columns do: both sides are compared as lower-case text,
    // which is what a LIKE between citext values does, in the form an expression index on the lower-case
    // column serves (a pattern with a fixed start then reads the index, not every row).
    // PostgreSQL reads "\" in a LIKE pattern as its escape character; the server and SQLite read it as
    // itself. A LIKE without an ESCAPE of its own gets an empty one, so a typed "\" matches itself.
    if (d_ == Dialect::PostgreSQL) {
        // Marks where one side of a LIKE stops. "||" is excepted because it joins texts within a
        // side: in "a like b || '%'" the pattern is all of "b || '%'".
        auto operandEnd = [&](size_t u) {
            return units[u].kind == U::Compare || units[u].kind == U::Like ||
                   (units[u].kind == U::Boundary && units[u].text != "||");
        };
        // Wraps by editing the text of the outer units only, so the number of units and the
        // indexes held by the caller stay valid. With first equal to last, both edits fall on the
        // same unit.
        auto lowered = [&](size_t first, size_t last) {  // the non-space units first..last, inclusive
            units[first].text.insert(0, "lower(CAST(");
            units[last].text += " AS text))";
        };
        for (size_t k = 0; k < units.size(); ++k) {
            if (units[k].kind != U::Like) continue;
            size_t j = k + 1;
            while (j < units.size() && !operandEnd(j)) ++j;
            size_t end = j;
            while (end > k + 1 && units[end - 1].kind == U::Space) --end;
            // Nothing follows the LIKE at this level, so there is no pattern to wrap.
            if (end == k + 1) continue;
            // In "a not like b" the unit before LIKE is the word not; the left side ends one unit
            // further back.
            std::ptrdiff_t last = prevIdx(k);
            if (last >= 0 && units[last].word && equalsNoCase(units[last].word->text, "not"))
                last = prevIdx(last);
            // The walk stops on the boundary itself, or at -1 at the start of the level; the
            // increment then steps to the first unit of the left side.
            std::ptrdiff_t first = last;
            while (first >= 0 && !operandEnd(static_cast<size_t>(first))) --first;
            ++first;
            while (first < last && units[first].kind == U::Space) ++first;
            // Both sides are lowered or neither is, because lowering the pattern alone would no
            // longer match upper-case letters on the left.
            if (last >= 0 && first <= last && !operandEnd(static_cast<size_t>(last))) {
                // This loop needs no end check: the trailing spaces were cut off above, so a unit
                // that is not space exists before end.
                size_t rb = k + 1;
                while (units[rb].kind == U::Space) ++rb;
                lowered(static_cast<size_t>(first), static_cast<size_t>(last));
                lowered(rb, end - 1);
            }
            if (j < units.size() && units[j].word && equalsNoCase(units[j].word->text, "escape")) continue;
            // Goes directly behind the pattern, before any space that follows. "name like 'a%'"
            // ends up as "lower(CAST(name AS text)) like lower(CAST('a%' AS text)) ESCAPE ''".
            // Setting k to the inserted unit continues the search after it.
            units.insert(units.begin() + static_cast<std::ptrdiff_t>(end), {U::Boundary, " ESCAPE ''"});
            k = end;
        }
        // Done for PostgreSQL only, which by default puts nulls last in ascending order, while
        // T-SQL and SQLite put them first.
        sortNullsLowest(units, notNullKeys_);
    }

    std::string s = joinUnits(units, d_);
    // LIMIT has to come after WHERE and ORDER BY, so it is added once all the units are joined.
    if (!limit.empty()) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
        s += " LIMIT ";
        s += limit;
    }
    return s;
}

// Canonical names of the date parts, as the support functions of both back-ends take them.
std::string Renderer::datePart(const std::vector<Node>& nodes, size_t b, size_t e) {
    // Takes exactly one word or quoted text. A second token clears w again, and an empty w matches
    // no entry below, so the call fails instead of using half of an expression.
    std::string_view w;
    for (size_t i = b; i < e; ++i) {
        if (isSpace(nodes[i])) continue;
        if (nodes[i].kind == Node::Leaf &&
            (nodes[i].tok->kind == Tok::Word || nodes[i].tok->kind == Tok::String) && w.empty()) {
            w = nodes[i].tok->text;
            // Cuts off the quotes, so 'dd' and dd name the same part.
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
    // The result is an SQL text literal with its quotes, ready to be the first argument of a
    // support function: dd becomes 'day'.
    for (const P& p : kParts)
        if (equalsNoCase(w, p.name)) return "'" + std::string(p.canon) + "'";
    fail("unknown date part '" + std::string(w) + "'");
    return {};
}

// Returns true only if the whole range [b, e) is one type with an optional argument list. On
// false, out may be partly filled and must not be used.
bool Renderer::parseType(const std::vector<Node>& nodes, size_t b, size_t e, DeclaredType& out) {
    size_t i = b;
    auto skip = [&] {
        while (i < e && isSpace(nodes[i])) ++i;
    };
    skip();
    if (i >= e || nodes[i].kind != Node::Leaf || nodes[i].tok->kind != Tok::Word) return false;
    // Stored in lower case because family() and decimalArgs() compare exactly.
    out.base = Lower(nodes[i].tok->text);
    ++i;
    skip();
    // The types made of two words are joined with one space, whatever space stood between them, to
    // match the spellings family() knows.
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
                // max has no number of its own and is kept as -1, so a reader of args must expect
                // a negative length.
                out.args.push_back(-1);
            } else {
                return false;
            }
        }
        ++i;
    }
    // Trailing space is allowed; anything else left over, as in "int null", means that this is not
    // just a type.
    return i == e || (skip(), i == e);
}

// Expects the lower-case base name from parseType(). A name not listed gives Unknown, which
// castType() and convert() report as an error.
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

// Returns precision and scale. The money types have fixed ones and ignore args; otherwise missing
// values default to 18 and 0, so decimal(10) gives {10, 0}.
std::pair<int, int> decimalArgs(const DeclaredType& t) {
    if (t.base == "money") return {19, 4};
    if (t.base == "smallmoney") return {10, 4};
    int p = t.args.size() > 0 ? t.args[0] : 18;
    int s = t.args.size() > 1 ? t.args[1] : 0;
    return {p, s};
}

// The target of CAST(x AS type): the server's names the back-end lacks are replaced.
std::string Renderer::castType(const DeclaredType& t) {
    Family f = family(t.base);
    // Puts the arguments back behind a name: "char" with the argument 10 gives "char(10)", and
    // without arguments the name stays bare.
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
    // Only there because columnType() needs somewhere to put its second result; the value is not
    // used here.
    bool text;
    // Only char and nchar with a length keep it, both as char(n). The other text types become
    // citext, so the result of the cast compares without case.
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
    // A strftime format. In SQLite "%f" already holds the seconds with their fraction, so it
    // replaces "%S" and does not follow it.
    const char* sqlite;
    const char* pg;
    bool date;  // the text starts with the date
};
// A new style needs both formats and the date flag: convert() reads the formats,
// isDateTextConvert() the flag. A style missing here makes a conversion to text fail.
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
    // Only convert can carry a style; cast and other functions never count as date texts.
    if (!equalsNoCase(name.tok->text, "convert")) return false;
    auto args = splitArgs(paren.kids);
    DeclaredType t;
    if (args.size() != 3 || !parseType(paren.kids, args[0].first, args[0].second, t) ||
        family(t.base) != Family::Text)
        return false;
    const Node* style = nullptr;
    for (size_t i = args[2].first; i < args[2].second; ++i)
        if (!isSpace(paren.kids[i])) style = style ? nullptr : &paren.kids[i];
    // A style held in a host variable has no known value while the statement is rendered, so it
    // does not count.
    if (!style || style->kind != Node::Leaf || style->tok->kind != Tok::Number) return false;
    // Style 108 writes only a time and is passed over by the date flag, while 120 or 112 match.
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
    // -1 means that no style was given.
    int style = -1;
    if (args.size() == 3) {
        std::string s = arg(kids, args[2]);
        auto r = std::from_chars(s.data(), s.data() + s.size(), style);
        // The whole argument must be digits. The pointer check rejects a text with something after
        // the number, and a host variable fails too, since its marker does not begin with a digit.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            fail("convert: the style must be a number");
            return {};
        }
    }
    const bool sqlite = d_ == Dialect::SQLite;
    switch (family(t.base)) {
        case Family::Text: {
            // Without a length, convert to a text type yields at most 30 characters, as in T-SQL.
            int n = t.args.empty() || t.args[0] <= 0 ? 30 : t.args[0];
            std::string len = std::to_string(n);
            if (style >= 0) {
                // The full format is written first and then cut to the length, which is how a
                // short target selects the date alone: convert(char(10), d, 121) becomes
                // substr(strftime('%Y-%m-%d %H:%M:%f', d), 1, 10), inside the collation.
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
            // SQLite has no fixed-point type, so only the scale is passed on: money gives
            // vt_decimal(x, 4) there and CAST(x AS numeric(19,4)) on PostgreSQL.
            auto [p, s] = decimalArgs(t);
            if (sqlite) return "vt_decimal(" + x + ", " + std::to_string(s) + ")";
            return "CAST(" + x + " AS numeric(" + std::to_string(p) + "," + std::to_string(s) + "))";
        }
        case Family::Real:
            // -1 stands in the place of the scale, which a floating-point type does not have.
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
    // The lower-case copy is for comparing and messages; a function that passes through keeps the
    // spelling of name.
    const std::string fn = Lower(name);
    const auto& kids = paren.kids;
    const bool sqlite = d_ == Dialect::SQLite;
    auto args = splitArgs(kids);
    // Reports a wrong argument count and returns false, upon which the callers give back an empty
    // text. It must run before a(i), which indexes args without a check.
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
        // coalesce returns a computed text without a column collation on SQLite, hence the wrapper
        // there.
        std::string c = "coalesce(" + a(0) + ", " + a(1) + ")";
        return sqlite ? nocase(std::move(c)) : c;
    }
    if (fn == "convert") return convert(kids, args);
    if (fn == "cast") {
        size_t as = kids.size();
        // Searches backwards for the last "as" at this level, since the type is what comes after
        // it. If none is found, as keeps the value kids.size(), which is tested below.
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
        // The first argument is a keyword and not a column, so it goes through datePart() and not
        // a(0): dateadd(dd, 1, x) becomes vt_dateadd('day', 1, x).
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
    // These names are already the canonical date parts, so fn can be put between the quotes
    // directly.
    if (fn == "year" || fn == "month" || fn == "day")
        return need(1) ? "vt_datepart('" + fn + "', " + a(0) + ")" : std::string();
    if (fn == "left") {
        if (!need(2)) return {};
        if (sqlite) return nocase("substr(" + a(0) + ", 1, " + a(1) + ")");
        // The value is cut as plain text and cast back to citext, so that comparing the result
        // still ignores case. The other text functions below do the same.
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
        // charindex takes the text to find first, whereas instr and strpos take it second, so the
        // arguments swap places. Lowering both makes the search ignore case on SQLite; citext does
        // so on PostgreSQL.
        if (sqlite) return "instr(lower(" + a(1) + "), lower(" + a(0) + "))";
        return "strpos(CAST(" + a(1) + " AS citext), CAST(" + a(0) + " AS citext))";
    }
    if (fn == "len") {
        if (!need(1)) return {};
        // The server does not count trailing blanks: len('ab  ') is 2, so they are trimmed before
        // measuring.
        if (sqlite) return "length(rtrim(" + a(0) + ", ' '))";
        return "length(rtrim(CAST(" + a(0) + " AS text), ' '))";
    }
    if (fn == "upper" || fn == "lower") {
        if (!need(1)) return {};
        if (sqlite) return nocase(fn + "(" + a(0) + ")");
        return "CAST(" + fn + "(CAST(" + a(0) + " AS text)) AS citext)";
    }
    // PostgreSQL has the two-argument round only for numeric, so the value is cast first. On
    // SQLite round passes through unchanged below.
    if (fn == "round" && !sqlite) {
        if (!need(2)) return {};
        return "round(CAST(" + a(0) + " AS numeric), " + a(1) + ")";
    }
    // The arguments are rendered in one piece, commas included, so their number is not checked.
    // Expressions inside are still rewritten: on SQLite sum(a * b) becomes sum(vt_mul(a, b)).
    std::string s(name);
    s += '(';
    s += seq(kids, 0, kids.size());
    s += ')';
    return s;
}

}  // namespace vt::sql::detail
