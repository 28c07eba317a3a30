// The texts of a connect: a value of the connect string, and the masking of passwords in any text that
// may be shown or logged.
#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {

// Reads the value of `key` inside "ConnectString='DSN=...;UID=...;PWD=...'" (keys without case).
std::string txn::connectStringValue(std::string_view dbparm, std::string_view key) {
    std::string low = Lower(dbparm);
    size_t cs = low.find("connectstring");
    if (cs == std::string::npos) return {};
    size_t eq = low.find('=', cs);
    if (eq == std::string::npos) return {};
    size_t start = eq + 1;
    while (start < dbparm.size() && dbparm[start] == ' ') ++start;
    char quote = start < dbparm.size() && (dbparm[start] == '\'' || dbparm[start] == '"') ? dbparm[start] : 0;
    if (quote) ++start;
    size_t end = quote ? dbparm.find(quote, start) : dbparm.find(',', start);
    std::string_view body = dbparm.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!body.empty()) {
        size_t semi = body.find(';');
        std::string_view pair = body.substr(0, semi);
        size_t e = pair.find('=');
        if (e != std::string::npos) {
            std::string_view k = pair.substr(0, e);
            while (!k.empty() && k.front() == ' ') k.remove_prefix(1);
            while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
            if (equalsNoCase(k, key)) return std::string(pair.substr(e + 1));
        }
        if (semi == std::string::npos) break;
        body.remove_prefix(semi + 1);
    }
    return {};
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A password key ("pwd" or "password", any case, not the tail of a longer word) at `pos` of the
// lower-cased text, followed by optional blanks and "=": the position after the "=" and the blanks that
// follow it, or npos.
size_t passwordValueAt(std::string_view low, size_t pos) {
    if (pos > 0 && std::isalnum(static_cast<unsigned char>(low[pos - 1]))) return std::string_view::npos;
    size_t e = pos;
    if (low.compare(pos, 8, "password") == 0)
        e += 8;
    else if (low.compare(pos, 3, "pwd") == 0)
        e += 3;
    else
        return std::string_view::npos;
    while (e < low.size() && isBlank(low[e])) ++e;
    if (e >= low.size() || low[e] != '=') return std::string_view::npos;
    ++e;
    while (e < low.size() && isBlank(low[e])) ++e;
    return e;
}

// The end of the value that starts at `b`: a braced value {..} (with }} for a brace inside), a quoted
// value '..' or ".." (with a doubled quote or a backslash for a quote inside), or a bare value up to
// ; & a blank or a line end. In a bare value a quote counts as part of the password unless it closes the
// text around the item (it is followed by the end, a separator or a blank), and a comma unless the next
// item ("name=") follows it.
size_t passwordValueEnd(std::string_view text, size_t b) {
    const size_t n = text.size();
    if (b >= n) return b;
    const char open = text[b];
    if (open == '{' || open == '\'' || open == '"') {
        const char close = open == '{' ? '}' : open;
        for (size_t e = b + 1; e < n; ++e) {
            if (open != '{' && text[e] == '\\') {
                ++e;
                continue;
            }
            if (text[e] != close) continue;
            if (e + 1 < n && text[e + 1] == close) {
                ++e;
                continue;
            }
            return e + 1;
        }
        return n;
    }
    size_t e = b;
    for (; e < n; ++e) {
        const char c = text[e];
        if (c == ';' || c == '&' || c == '\r' || c == '\n' || isBlank(c)) break;
        if (c == '\'' || c == '"') {
            const char next = e + 1 < n ? text[e + 1] : ';';
            if (std::string_view(";&,)'\" \t\r\n").find(next) != std::string_view::npos) break;
        }
        if (c == ',') {
            size_t k = e + 1;
            while (k < n && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
            const size_t name = k - e - 1;
            while (k < n && isBlank(text[k])) ++k;
            if (name > 0 && k < n && text[k] == '=') break;
        }
    }
    return e;
}

// The password of the address "scheme://user:password@host..." whose "://" ends at `start`: the part
// between the first ":" of the user part and the last "@" before the host, which may hold "/", blanks and
// "@". Empty (npos) when the address carries no password.
std::pair<size_t, size_t> addressPassword(std::string_view text, size_t start) {
    size_t colon = std::string_view::npos;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            colon = i;
            break;
        }
        if (c == '@' || c == '/' || c == '?' || c == '#' || c == '\'' || c == '"' || isBlank(c) ||
            c == '\r' || c == '\n')
            return {std::string_view::npos, 0};
    }
    if (colon == std::string_view::npos) return {std::string_view::npos, 0};
    size_t at = std::string_view::npos;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '?' || c == '#' || c == '\'' || c == '"' || c == '\r' || c == '\n') break;
        if (c == '@')
            at = i;
        else if ((c == '/' || isBlank(c)) && at != std::string_view::npos)
            break;  // past the "@": the host ends here
    }
    if (at == std::string_view::npos) return {std::string_view::npos, 0};
    return {colon + 1, at};
}

}  // namespace

std::string maskPasswords(std::string text) {
    // The password of an address "scheme://user:password@host".
    for (size_t p = text.find("://"); p != std::string::npos; p = text.find("://", p + 3)) {
        const auto [b, e] = addressPassword(text, p + 3);
        if (b == std::string::npos) continue;
        text.replace(b, e - b, "***");
    }
    // Connect-string items pwd=... and password=..., with or without blanks around "=".
    std::string low = Lower(text);
    for (size_t i = 0; i < low.size(); ++i) {
        const size_t b = passwordValueAt(low, i);
        if (b == std::string::npos) continue;
        const size_t e = passwordValueEnd(text, b);
        text.replace(b, e - b, "***");
        low.replace(b, e - b, "***");
        i = b + 2;
    }
    return text;
}

}  // namespace vt
