#include "u_ncs_string.h"

#include "datawindow/definition.h"
#include "text/text.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Byte search with 0-based offsets; npos when not found (an empty needle is never found).
size_t findFrom(std::string_view s, std::string_view needle, size_t from) {
    if (needle.empty() || from > s.size()) return std::string_view::npos;
    return s.find(needle, from);
}

unsigned byteAt(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

template <class Pred>
bool allBytes(std::string_view s, Pred in) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!in(byteAt(s, i))) return false;
    return true;
}

bool printable(unsigned b) {
    return b >= 32 && b <= 126;
}
bool printableNonBlank(unsigned b) {
    return b >= 33 && b <= 126;
}
bool whitespace(unsigned b) {
    return (b >= 8 && b <= 13) || b == 32;
}

std::string trimBlanks(std::string_view s, bool left, bool right) {
    size_t a = 0, e = s.size();
    if (left)
        while (a < e && s[a] == ' ') ++a;
    if (right)
        while (e > a && s[e - 1] == ' ') --e;
    return std::string(s.substr(a, e - a));
}

// Drops leading (or trailing) GBK bytes that `keep` refuses; the text is handled in its GBK form so that the
// bytes looked at are those the system counts.
template <class Keep>
std::string trimBytes(std::string_view utf8, bool fromLeft, Keep keep) {
    std::string g = vt::toGbk(utf8);
    size_t a = 0, e = g.size();
    if (fromLeft) {
        while (a < e && !keep(byteAt(g, a))) ++a;
    } else {
        while (e > a && !keep(byteAt(g, e - 1))) --e;
    }
    if (a == 0 && e == g.size()) return std::string(utf8);
    return vt::fromGbkLossy(std::string_view(g).substr(a, e - a));
}

}  // namespace

long u_ncs_string::uf_arraytostring(const std::vector<std::string>& source, std::string_view delimiter,
                                    std::string& out) const {
    if (source.empty()) return -1;
    out.clear();
    for (const std::string& e : source) {
        if (e.empty()) continue;
        if (!out.empty()) out += delimiter;
        out += e;
    }
    return 1;
}

std::string u_ncs_string::uf_blocktext(std::string_view source, int width) const {
    const std::string g = vt::toGbk(source);
    std::string_view rest = g;
    std::string result;
    bool started = false;
    while (!rest.empty()) {
        long p = static_cast<long>(width) + 1;  // 1-based break position
        while (p >= 1 && p <= static_cast<long>(rest.size()) && byteAt(rest, p - 1) > 32) --p;
        if (p <= 1) p = static_cast<long>(rest.size()) + 1;
        std::string_view line = rest.substr(0, std::min<size_t>(p - 1, rest.size()));
        if (size_t q = line.find(kCrLf); q != std::string_view::npos) {
            rest = rest.substr(q + 2);
            line = line.substr(0, q);
        } else {
            rest = static_cast<size_t>(p) < rest.size() ? rest.substr(p) : std::string_view();
        }
        // An empty line is not appended while nothing has been written yet.
        if (!started) {
            result.assign(line);
            started = !result.empty();
        } else {
            result += kCrLf;
            result += line;
        }
    }
    return vt::fromGbkLossy(result);
}

std::string u_ncs_string::uf_boolean_to_string(std::optional<bool> b) const {
    return b.value_or(false) ? "True" : "False";
}

long u_ncs_string::uf_countoccurrences(std::string_view source, std::string_view target,
                                       bool ignoreCase) const {
    std::string s = ignoreCase ? vt::Lower(source) : std::string(source);
    std::string t = ignoreCase ? vt::Lower(target) : std::string(target);
    long count = 0;
    for (size_t p = findFrom(s, t, 0); p != std::string::npos; p = findFrom(s, t, p + t.size())) ++count;
    return count;
}

std::string u_ncs_string::uf_getkeyvalue(std::string_view source, std::string_view keyword,
                                         std::string_view separator) const {
    const std::string key = vt::Lower(keyword);
    std::string_view copy = source;
    for (;;) {
        const std::string lowered = vt::Lower(copy);
        size_t k = findFrom(lowered, key, 0);
        if (k == std::string::npos) return {};
        copy = copy.substr(k + key.size());
        while (!copy.empty() && copy.front() == ' ') copy.remove_prefix(1);
        if (copy.empty() || copy.front() != '=') continue;
        size_t sep = findFrom(copy, separator, 1);
        std::string_view value =
            copy.substr(1, sep == std::string_view::npos ? std::string_view::npos : sep - 1);
        return vt::Trim(value);
    }
}

std::optional<std::string> u_ncs_string::uf_getstringkey(std::string_view source,
                                                         std::string_view key) const {
    const std::string open = "[" + std::string(key) + "=";
    size_t p = source.find(open);
    if (p == std::string_view::npos) return std::nullopt;
    size_t start = p + open.size();
    size_t end = source.find(']', start);
    if (end == std::string_view::npos) return std::string();
    return std::string(source.substr(start, end - start));
}

std::string u_ncs_string::uf_gettoken(std::string& source, std::string_view separator) const {
    size_t p = findFrom(source, separator, 0);
    std::string token;
    if (p == std::string::npos) {
        token.swap(source);
        source.clear();
    } else {
        token = source.substr(0, p);
        source.erase(0, p + separator.size());
    }
    return token;
}

std::string u_ncs_string::uf_globalreplace(std::string_view source, std::string_view from,
                                           std::string_view to, bool ignoreCase) const {
    std::string out(source);
    if (from.empty()) return out;
    const std::string needle = ignoreCase ? vt::Lower(from) : std::string(from);
    // Lower-casing keeps every byte in place, so positions found in the search copy hold in `out`.
    std::string copy = ignoreCase ? vt::Lower(out) : out;
    size_t p = findFrom(copy, needle, 0);
    while (p != std::string::npos) {
        out.replace(p, from.size(), to);
        copy.replace(p, from.size(), ignoreCase ? vt::Lower(to) : std::string(to));
        p = findFrom(copy, needle, p + to.size());
    }
    return out;
}

bool u_ncs_string::uf_isalpha(std::string_view s) const {
    return allBytes(s, [](unsigned b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); });
}

bool u_ncs_string::uf_isalphanum(std::string_view s) const {
    return allBytes(s, [](unsigned b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
    });
}

bool u_ncs_string::uf_isarithmeticoperator(std::string_view s) const {
    return allBytes(
        s, [](unsigned b) { return std::string_view("()+-*/^").find(char(b)) != std::string_view::npos; });
}

bool u_ncs_string::uf_iscomparisonoperator(std::string_view s) const {
    return allBytes(s, [](unsigned b) { return b == '<' || b == '=' || b == '>'; });
}

bool u_ncs_string::uf_isformat(std::string_view s) const {
    return allBytes(s, [](unsigned b) {
        return (b >= 33 && b <= 47) || (b >= 58 && b <= 64) || (b >= 91 && b <= 96) || (b >= 123 && b <= 126);
    });
}

bool u_ncs_string::uf_islower(std::string_view s) const {
    return vt::Lower(s) == s;
}
bool u_ncs_string::uf_isupper(std::string_view s) const {
    return vt::Upper(s) == s;
}

bool u_ncs_string::uf_isprintable(std::string_view s) const {
    return allBytes(s, printable);
}

bool u_ncs_string::uf_ispunctuation(std::string_view s) const {
    return allBytes(
        s, [](unsigned b) { return std::string_view("!\"',.:;?").find(char(b)) != std::string_view::npos; });
}

bool u_ncs_string::uf_isspace(std::string_view s) const {
    return !s.empty() && s.find_first_not_of(' ') == std::string_view::npos;
}

bool u_ncs_string::uf_iswhitespace(std::string_view s) const {
    return allBytes(s, whitespace);
}

long u_ncs_string::uf_lastpos(std::string_view source, std::string_view target, long start) const {
    const std::string s = vt::toGbk(source);
    const std::string t = vt::toGbk(target);
    if (s.empty() || start < 0 || t.empty()) return 0;
    if (start == 0) start = static_cast<long>(s.size());
    for (long p = start; p >= 1; --p)
        if (static_cast<size_t>(p - 1) + t.size() <= s.size() && s.compare(p - 1, t.size(), t) == 0) return p;
    return 0;
}

std::string u_ncs_string::uf_lefttrim(std::string_view s, bool removeSpaces, bool removeNonprint) const {
    if (removeSpaces && removeNonprint) return trimBytes(s, true, printableNonBlank);
    if (removeNonprint) return trimBytes(s, true, printable);
    if (removeSpaces) return trimBlanks(s, true, false);
    return std::string(s);
}

std::string u_ncs_string::uf_righttrim(std::string_view s, bool removeSpaces, bool removeNonprint) const {
    if (removeSpaces && removeNonprint) return trimBytes(s, false, printableNonBlank);
    if (removeNonprint) return trimBytes(s, false, printable);
    if (removeSpaces) return trimBlanks(s, false, true);
    return std::string(s);
}

std::string u_ncs_string::uf_trim(std::string_view s, bool removeSpaces, bool removeNonprint) const {
    if (removeNonprint)
        return uf_righttrim(uf_lefttrim(s, removeSpaces, removeNonprint), removeSpaces, removeNonprint);
    if (removeSpaces) return trimBlanks(s, true, true);
    return std::string(s);
}

std::string u_ncs_string::uf_padleft(std::string_view s, long length) const {
    const long have = static_cast<long>(vt::Len(s));
    if (have >= length) return std::string(s);
    return std::string(length - have, ' ') + std::string(s);
}

std::string u_ncs_string::uf_padright(std::string_view s, long length) const {
    const long have = static_cast<long>(vt::Len(s));
    if (have >= length) return std::string(s);
    return std::string(s) + std::string(length - have, ' ');
}

long u_ncs_string::uf_parsetoarray(std::string_view source, std::string_view delimiter,
                                   std::vector<std::string>& out) const {
    if (source.find_first_not_of(' ') == std::string_view::npos) return 0;
    const std::string up = vt::Upper(source);
    const std::string del = vt::Upper(delimiter);
    size_t n = 0, start = 0;
    auto put = [&](std::string_view field) {
        if (out.size() <= n) out.resize(n + 1);
        out[n++] = std::string(field);
    };
    for (size_t p = findFrom(up, del, 0); p != std::string::npos; p = findFrom(up, del, start)) {
        put(source.substr(start, p - start));
        start = p + del.size();
    }
    put(source.substr(std::min(start, source.size())));
    return static_cast<long>(n);
}

// A double quote or a tilde inside is escaped with a tilde, so the result stays one literal of a
// data-window expression whatever the text holds.
std::string u_ncs_string::uf_quote(std::string_view s) const {
    return vt::dw::tildeQuote(s, '"');
}

std::string u_ncs_string::uf_removenonprint(std::string_view s) const {
    std::string g = vt::toGbk(s);
    std::string kept;
    kept.reserve(g.size());
    for (char c : g)
        if (printable(static_cast<unsigned char>(c))) kept += c;
    return kept.size() == g.size() ? std::string(s) : vt::fromGbkLossy(kept);
}

std::string u_ncs_string::uf_removewhitespace(std::string_view s) const {
    std::string kept;
    kept.reserve(s.size());
    for (char c : s)
        if (!whitespace(static_cast<unsigned char>(c))) kept += c;
    return kept;
}

// The new value is inserted after the "=" of each occurrence; the search goes on after the inserted value,
// so a value that itself holds the keyword and "=" is not met again (the loop always ends).
int u_ncs_string::uf_setkeyvalue(std::string& source, std::string_view keyword, std::string_view value,
                                 std::string_view separator) const {
    const std::string key = vt::Lower(keyword);
    int result = -1;
    size_t from = 0;
    for (;;) {
        const std::string lowered = vt::Lower(source);
        size_t k = findFrom(lowered, key, from);
        if (k == std::string::npos) break;
        size_t after = k + key.size();
        while (after < source.size() && source[after] == ' ') ++after;
        if (after >= source.size() || source[after] != '=') {
            from = k + 1;
            continue;
        }
        const size_t equal = after;  // 0-based position of "="
        size_t sep = findFrom(source, separator, equal + 1);
        if (sep == std::string::npos) {
            source = source.substr(0, equal + 1) + std::string(value);
        } else {
            source = source.substr(0, equal + 1) + std::string(value) + source.substr(sep);
        }
        result = 1;
        from = equal + 1 + value.size();
    }
    return result;
}

std::string u_ncs_string::uf_wordcap(std::string_view s) const {
    std::string out = vt::Lower(s);
    bool start = true;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            if (start) c = static_cast<char>(c - 'a' + 'A');
            start = false;
        } else {
            start = true;
        }
    }
    return out;
}
