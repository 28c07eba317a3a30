#include "gf_setwhere.h"

#include <algorithm>
#include <cstdint>

#include "sql/scan.h"
#include "text/text.h"

namespace {

using vt::equalsNoCase;
using vt::sql::quotedEnd;
using vt::sql::scanWords;
using vt::sql::skipQuoted;

bool endsInLineComment(std::string_view s) {
    return scanWords(s, [](std::string_view, size_t, int) { return true; }).inLineComment;
}

// Whether `cond` holds an OR outside parentheses: joined to another condition by AND it must be bracketed.
bool hasOuterOr(std::string_view cond) {
    bool found = false;
    scanWords(cond, [&](std::string_view w, size_t, int depth) {
        if (depth == 0 && equalsNoCase(w, "or")) found = true;
        return !found;
    });
    return found;
}

// Whether the condition keeps to the place it is put in: every ")" closes a "(" of its own, none is left
// open, and no string constant, quoted name or block comment runs past its end. Otherwise it could close
// the brackets it is put in and reach into the rest of the statement.
bool staysInPlace(std::string_view cond) {
    int depth = 0;
    for (size_t i = 0; i < cond.size();) {
        const char c = cond[i];
        if (c == '\'' || c == '"' || c == '[') {
            i = quotedEnd(cond, i);
            if (i == std::string_view::npos) return false;
        } else if (c == '-' && i + 1 < cond.size() && cond[i + 1] == '-') {
            const size_t lf = cond.find('\n', i);
            if (lf == std::string_view::npos) break;  // the line comment ends where the condition ends
            i = lf + 1;
        } else if (c == '/' && i + 1 < cond.size() && cond[i + 1] == '*') {
            const size_t end = cond.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
        } else {
            if (c == '(') ++depth;
            if (c == ')' && --depth < 0) return false;
            ++i;
        }
    }
    return depth == 0;
}

std::string_view trimSpace(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// Appends a line break when `s` ends inside a "--" comment, so that what follows is not commented out.
void closeLine(std::string& s) {
    if (endsInLineComment(s)) s += '\n';
}

}  // namespace

std::string setwhere_lower(std::string_view sql) {
    std::string out(sql);
    size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '\'' || c == '"' || c == '[') {
            i = skipQuoted(out, i);
        } else {
            out[i] = vt::lowerAscii(c);
            ++i;
        }
    }
    return out;
}

std::optional<std::string> setwhere_splice(std::string_view oldsql, std::string_view cond) {
    constexpr size_t npos = std::string_view::npos;
    if (!staysInPlace(cond)) return std::nullopt;
    size_t where = npos;  // "where" of the outer statement
    size_t tail = npos;   // the first of "group by", "having", "order by" of the outer statement
    bool compound = false;
    std::string_view pendingBy;  // "group" or "order" seen, waiting for "by"
    size_t pendingAt = npos;
    scanWords(oldsql, [&](std::string_view w, size_t at, int depth) {
        if (depth != 0) return true;
        if (!pendingBy.empty()) {
            if (equalsNoCase(w, "by") && tail == npos) tail = pendingAt;
            pendingBy = {};
            if (equalsNoCase(w, "by")) return true;
        }
        if (equalsNoCase(w, "where")) {
            if (where == npos && tail == npos) where = at;
        } else if (equalsNoCase(w, "group") || equalsNoCase(w, "order")) {
            pendingBy = w;
            pendingAt = at;
        } else if (equalsNoCase(w, "having")) {
            if (tail == npos) tail = at;
        } else if (equalsNoCase(w, "union") || equalsNoCase(w, "except") || equalsNoCase(w, "intersect")) {
            compound = true;
            return false;
        }
        return true;
    });
    if (compound) return std::nullopt;

    std::string condPart;
    if (where != npos && hasOuterOr(cond)) {
        condPart = "(" + std::string(cond);
        closeLine(condPart);
        condPart += ")";
    } else {
        condPart = std::string(cond);
        closeLine(condPart);
    }

    std::string out;
    out.reserve(oldsql.size() + cond.size() + 16);
    if (where == npos) {
        if (tail == npos) {
            out = oldsql;
            closeLine(out);
            out += " where ";
            out += condPart;
        } else {
            out = oldsql.substr(0, tail);
            out += "  where ";
            out += condPart;
            out += ' ';
            out += oldsql.substr(tail);
        }
        return out;
    }

    const size_t whereEnd = tail == npos ? oldsql.size() : tail;
    const std::string_view existing = oldsql.substr(where + 5, whereEnd - where - 5);
    std::string whereClause;
    if (hasOuterOr(existing)) {
        whereClause = oldsql.substr(where, 5);
        whereClause += " (";
        whereClause += trimSpace(existing);
        closeLine(whereClause);
        whereClause += ')';
    } else {
        whereClause = oldsql.substr(where, whereEnd - where);
        closeLine(whereClause);
    }
    out = oldsql.substr(0, where);
    if (tail != npos) out += ' ';
    out += whereClause;
    out += " and ";
    out += condPart;
    if (tail != npos) {
        out += ' ';
        out += oldsql.substr(tail);
    }
    return out;
}

std::string setwhere_literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

long setwhere_retrieve(vt::dw::DataStore& dw, const std::string& oldsql, std::string_view cond) {
    std::optional<std::string> newsql = setwhere_splice(oldsql, cond);
    // A SELECT that was not accepted must not let the retrieve run unnarrowed on the old one.
    if (!newsql || dw.setSQLSelect(*newsql) != 1) return -1;
    long ll_row = dw.retrieve();
    dw.setSQLSelect(oldsql);
    return ll_row;
}

long gf_setwhere(vt::dw::DataStore* as_dw, const vt::Value& as_where, std::string_view className) {
    if (!as_dw) return -1;
    long ll_row = 0;
    if (className != "datawindow" && className != "datastore" && className != "datawindowchild")
        return ll_row;
    if (as_where.isNull()) return -1;
    const std::string oldsql = setwhere_lower(as_dw->getSQLSelect());
    return setwhere_retrieve(*as_dw, oldsql, as_where.toString());
}
