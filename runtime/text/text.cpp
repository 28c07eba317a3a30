// The script language's string functions over UTF-8 text that measure in GBK bytes, and the GBK
// encoding of files (iconv).
//
// The hot path is pure ASCII text: there one character is one byte in both encodings, so every function
// checks for ASCII first and then works on the bytes directly. Text with other characters is walked one
// UTF-8 character at a time; a character's GBK width is 1 for ASCII (and the euro sign) and 2 for anything
// else (GBK holds every Chinese character in two bytes, and characters it cannot hold count as two). A byte
// that does not start a valid UTF-8 sequence is taken as a character of its own of width 1, so broken input
// never makes a function read past the end or loop.
//
// Cuts (Left, Right, Mid, Fill, Replace) keep whole characters only: a double-byte character that a byte
// count would split is left out of the piece it would be split into.
#include "text/text.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace vt {

namespace {

constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

// True when every byte is below 0x80. Eight bytes at a time: this runs on every string of every call.
bool isAscii(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull) return false;
        p += 8;
        n -= 8;
    }
    while (n > 0) {
        if (static_cast<unsigned char>(*p) & 0x80) return false;
        ++p;
        --n;
    }
    return true;
}

// Length in bytes of the UTF-8 character at p (avail bytes left), 1 for a byte that starts no valid
// sequence. Rejects overlong forms and surrogates so that every multi-byte unit is one real character.
size_t charLen(const unsigned char* p, size_t avail) {
    unsigned c = p[0];
    if (c < 0x80) return 1;
    size_t n;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    if (n > avail) return 1;
    if (p[1] < lo || p[1] > hi) return 1;
    for (size_t k = 2; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 1;
    }
    return n;
}

// GBK width of a character of `len` UTF-8 bytes starting with byte `lead`.
// GBK width of the character of `len` UTF-8 bytes at p: 1 for ASCII and for the euro sign (GBK's single
// byte 0x80), 2 for every other character. A lone broken byte counts 1.
inline int64_t widthOf(const unsigned char* p, size_t len) {
    if (len == 1) return 1;
    return (len == 3 && p[0] == 0xE2 && p[1] == 0x82 && p[2] == 0xAC) ? 1 : 2;
}

// Calls f(utf8Offset, utf8Length, gbkOffset, gbkWidth) for each character until f returns false.
template <class F>
void forEachChar(std::string_view s, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    int64_t g = 0;
    while (i < s.size()) {
        size_t len = charLen(p + i, s.size() - i);
        int64_t w = widthOf(p + i, len);
        if (!f(i, len, g, w)) return;
        i += len;
        g += w;
    }
}

// The UTF-8 bytes of the characters lying wholly inside GBK byte offsets [lo, hi).
std::string_view wholeChars(std::string_view s, int64_t lo, int64_t hi) {
    if (lo < 0) lo = 0;
    if (hi <= lo) return {};
    if (isAscii(s)) {
        auto size = static_cast<int64_t>(s.size());
        if (lo >= size) return {};
        return s.substr(static_cast<size_t>(lo), static_cast<size_t>(std::min(hi, size) - lo));
    }
    size_t begin = s.size(), end = s.size();
    bool started = false;
    forEachChar(s, [&](size_t i, size_t, int64_t g, int64_t w) {
        if (!started) {
            if (g < lo) return true;
            started = true;
            begin = i;
        }
        if (g + w > hi) {
            end = i;
            return false;
        }
        return true;
    });
    if (!started) return {};
    return s.substr(begin, end - begin);
}

// UTF-8 offset of the first character that starts at GBK offset `g` or later (s.size() when none).
size_t utf8OffsetAtOrAfter(std::string_view s, int64_t g) {
    if (g <= 0) return 0;
    if (isAscii(s)) return static_cast<size_t>(std::min<int64_t>(g, static_cast<int64_t>(s.size())));
    size_t found = s.size();
    forEachChar(s, [&](size_t i, size_t, int64_t cg, int64_t) {
        if (cg >= g) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

// ---------------------------------------------------------------------------------------------------------
// iconv: one converter per direction and thread, opened on first use (opening one costs far more than a
// short conversion).

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    enum class Result { Done, BadInput };
    // Converts as much of `in` as possible, appending to `out`; stops at the first byte sequence that
    // cannot be converted (in then points at it).
    Result run(std::string_view& in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            size_t srcLeft = in.size();
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            in = std::string_view(src, srcLeft);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return Result::BadInput;
        }
        return Result::Done;
    }

  private:
    iconv_t cd_;
};

Converter& toGbkConverter() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}
Converter& fromGbkConverter() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

// Length of the GBK character at the start of `s`: 2 for a lead byte 0x81..0xFE followed by a byte, else 1.
size_t gbkCharLen(std::string_view s) {
    auto c = static_cast<unsigned char>(s[0]);
    return (c >= 0x81 && c <= 0xFE && s.size() >= 2) ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Encoding

std::string toGbk(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    Converter& c = toGbkConverter();
    if (!c.ok()) {
        // No converter on this machine: keep ASCII and mark everything else unmappable.
        forEachChar(utf8, [&](size_t i, size_t, int64_t, int64_t) {
            auto b = static_cast<unsigned char>(utf8[i]);
            out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
            return true;
        });
        return out;
    }
    std::string_view in = utf8;
    while (c.run(in, out) == Converter::Result::BadInput) {
        // An unmappable character (or a broken byte): one "?" for it, then go on after it.
        out.push_back('?');
        size_t len = charLen(reinterpret_cast<const unsigned char*>(in.data()), in.size());
        in.remove_prefix(len);
    }
    return out;
}

std::optional<std::string> fromGbk(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    Converter& c = fromGbkConverter();
    if (!c.ok()) return std::nullopt;
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    std::string_view in = gbk;
    if (c.run(in, out) != Converter::Result::Done) return std::nullopt;
    return out;
}

std::string fromGbkLossy(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    Converter& c = fromGbkConverter();
    std::string_view in = gbk;
    if (!c.ok()) {
        for (char ch : gbk)
            out += (static_cast<unsigned char>(ch) < 0x80) ? std::string(1, ch) : "\xEF\xBF\xBD";
        return out;
    }
    while (c.run(in, out) == Converter::Result::BadInput) {
        out += "\xEF\xBF\xBD";
        // A lead byte whose trail byte is not valid loses only itself: the trail may start a character.
        in.remove_prefix(1);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Lengths, cuts and searches

int64_t Len(std::string_view s) {
    if (isAscii(s)) return static_cast<int64_t>(s.size());
    int64_t total = 0;
    forEachChar(s, [&](size_t, size_t, int64_t, int64_t w) {
        total += w;
        return true;
    });
    return total;
}

std::string Left(std::string_view s, int64_t n) {
    if (n <= 0) return {};
    return std::string(wholeChars(s, 0, n));
}

std::string Right(std::string_view s, int64_t n) {
    if (n <= 0) return {};
    int64_t total = Len(s);
    return std::string(wholeChars(s, total - n, kNoLimit));
}

std::string Mid(std::string_view s, int64_t start, int64_t length) {
    if (start < 1 || length == 0) return {};
    int64_t lo = start - 1;
    int64_t hi = (length < 0 || length > kNoLimit - lo) ? kNoLimit : lo + length;
    return std::string(wholeChars(s, lo, hi));
}

int64_t Pos(std::string_view s, std::string_view find, int64_t start) {
    if (find.empty() || start < 1) return 0;
    if (isAscii(s)) {
        if (start > static_cast<int64_t>(s.size())) return 0;
        size_t at = s.find(find, static_cast<size_t>(start - 1));
        return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
    }
    // Searching the UTF-8 bytes finds matches on character boundaries only, as a search of GBK
    // characters would; the found offset is then counted back in GBK bytes.
    size_t from = utf8OffsetAtOrAfter(s, start - 1);
    size_t at = s.find(find, from);
    if (at == std::string_view::npos) return 0;
    return Len(s.substr(0, at)) + 1;
}

int64_t LastPos(std::string_view s, std::string_view find, int64_t start) {
    if (find.empty() || start < 0 || s.empty()) return 0;
    // A match counts when it begins at or before `start` (0: anywhere), even if it runs past it.
    size_t limit = start == 0 ? s.size() : utf8OffsetAtOrAfter(s, start);
    if (limit == 0) return 0;
    size_t at = s.rfind(find, limit - 1);
    if (at == std::string_view::npos) return 0;
    return isAscii(s.substr(0, at)) ? static_cast<int64_t>(at) + 1 : Len(s.substr(0, at)) + 1;
}

std::optional<std::string> Fill(std::string_view chars, int64_t n) {
    if (n <= 0 || chars.empty()) return std::string();
    if (n > kMaxBuiltText) return std::nullopt;
    try {
        int64_t unit = Len(chars);
        std::string out;
        out.reserve(static_cast<size_t>(n) + static_cast<size_t>(n) / 2);
        int64_t whole = n / unit;
        for (int64_t k = 0; k < whole; ++k) out.append(chars);
        out.append(wholeChars(chars, 0, n - whole * unit));
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> Space(int64_t n) {
    if (n <= 0) return std::string();
    if (n > kMaxBuiltText) return std::nullopt;
    try {
        return std::string(static_cast<size_t>(n), ' ');
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string LeftTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RightTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// Bytes of multi-byte UTF-8 characters are all 0x80 or above, so changing only a-z / A-Z bytes never
// touches them.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string Replace(std::string_view s, int64_t start, int64_t n, std::string_view with) {
    if (start < 1 || n < 0) return {};
    int64_t lo = start - 1;
    int64_t hi = n > kNoLimit - lo ? kNoLimit : lo + n;
    // The kept head is the characters wholly before `lo`, the kept tail the characters from `hi` on; a
    // character the range cuts into is replaced whole. An insertion (n = 0) inside a character goes
    // before it.
    size_t headEnd = s.size(), tailBegin = s.size();
    if (isAscii(s)) {
        auto size = static_cast<int64_t>(s.size());
        headEnd = static_cast<size_t>(std::min(lo, size));
        tailBegin = static_cast<size_t>(std::min(hi, size));
    } else {
        bool headDone = false;
        forEachChar(s, [&](size_t i, size_t, int64_t g, int64_t w) {
            if (!headDone && g + w > lo) {
                headEnd = i;
                headDone = true;
                if (n == 0) {
                    tailBegin = i;
                    return false;
                }
            }
            if (headDone && g >= hi) {
                tailBegin = i;
                return false;
            }
            return true;
        });
    }
    std::string out;
    out.reserve(headEnd + with.size() + (s.size() - tailBegin));
    out.append(s.substr(0, headEnd));
    out.append(with);
    out.append(s.substr(tailBegin));
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Match: a small regular-expression engine over characters (code points), as the script language knows
// it. The pattern is compiled into a list of items, each an atom (a character, any character or a set)
// with a repeat count range, and matched by following every way through the items at once, one character
// of the text at a time (no backtracking, so a*a*a*a*b costs what ab costs). A malformed pattern (an
// unclosed set, a repeat without an atom, a trailing backslash) matches nothing.

namespace {

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        size_t len = charLen(p + i, s.size() - i);
        char32_t c = p[i];
        if (len == 2) c = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
        if (len == 3) c = ((p[i] & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
        if (len == 4) {
            c = ((p[i] & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
                (p[i + 3] & 0x3Fu);
        }
        // A broken byte stays a distinct value that no pattern character equals by accident.
        if (len == 1 && c >= 0x80) c = 0x110000u + c;
        out.push_back(c);
        i += len;
    }
    return out;
}

struct Item {
    enum Kind { Literal, Any, Set } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
    int min = 1;
    int max = 1;  // -1: unbounded

    bool accepts(char32_t c) const {
        switch (kind) {
            case Literal:
                return c == ch;
            case Any:
                return true;
            case Set: {
                bool in = false;
                for (auto [a, b] : ranges) {
                    if (c >= a && c <= b) {
                        in = true;
                        break;
                    }
                }
                return in != negated;
            }
        }
        return false;
    }
};

struct Pattern {
    bool anchoredStart = false;
    bool anchoredEnd = false;
    std::vector<Item> items;
};

std::optional<Pattern> compile(const std::vector<char32_t>& p) {
    Pattern out;
    size_t i = 0, n = p.size();
    if (i < n && p[i] == U'^') {
        out.anchoredStart = true;
        ++i;
    }
    if (n > i && p[n - 1] == U'$') {
        // "\$" at the end is a literal dollar: the $ anchors only after an even run of backslashes.
        size_t slashes = 0;
        while (n - 1 - slashes > i && p[n - 2 - slashes] == U'\\') ++slashes;
        if (slashes % 2 == 0) {
            out.anchoredEnd = true;
            --n;
        }
    }
    while (i < n) {
        char32_t c = p[i];
        if (c == U'*' || c == U'+' || c == U'?') {
            if (out.items.empty() || out.items.back().min != 1 || out.items.back().max != 1)
                return std::nullopt;
            Item& last = out.items.back();
            if (c == U'*') last.min = 0, last.max = -1;
            if (c == U'+') last.min = 1, last.max = -1;
            if (c == U'?') last.min = 0, last.max = 1;
            ++i;
            continue;
        }
        Item item;
        if (c == U'\\') {
            if (i + 1 >= n) return std::nullopt;
            item.ch = p[i + 1];
            i += 2;
        } else if (c == U'.') {
            item.kind = Item::Any;
            ++i;
        } else if (c == U'[') {
            item.kind = Item::Set;
            ++i;
            if (i < n && p[i] == U'^') {
                item.negated = true;
                ++i;
            }
            bool first = true;
            for (;;) {
                if (i >= n) return std::nullopt;
                char32_t a = p[i];
                if (a == U']' && !first) {
                    ++i;
                    break;
                }
                first = false;
                if (a == U'\\') {
                    if (i + 1 >= n) return std::nullopt;
                    a = p[++i];
                }
                ++i;
                char32_t b = a;
                if (i + 1 < n && p[i] == U'-' && p[i + 1] != U']') {
                    b = p[i + 1];
                    if (b == U'\\') {
                        if (i + 2 >= n) return std::nullopt;
                        b = p[i + 2];
                        ++i;
                    }
                    i += 2;
                    if (b < a) return std::nullopt;
                }
                item.ranges.emplace_back(a, b);
            }
        } else {
            item.ch = c;
            ++i;
        }
        out.items.push_back(std::move(item));
    }
    return out;
}

}  // namespace

bool Match(std::string_view s, std::string_view pattern) {
    if (pattern.empty()) return false;
    std::optional<Pattern> pat = compile(decode(pattern));
    if (!pat) return false;
    const std::vector<char32_t> text = decode(s);
    const std::vector<Item>& items = pat->items;
    const size_t m = items.size();
    // at[k] is set when items 0..k-1 can have matched the text read so far (repeats are 0..1, 1..1,
    // 0..n or 1..n). An item that may match nothing lets the next one start at the same place.
    std::vector<char> at(m + 1, 0), next(m + 1, 0);
    auto skipEmpty = [&](std::vector<char>& states) {
        for (size_t k = 0; k < m; ++k)
            if (states[k] && items[k].min == 0) states[k + 1] = 1;
    };
    at[0] = 1;
    skipEmpty(at);
    for (size_t i = 0;; ++i) {
        if (at[m] && (!pat->anchoredEnd || i == text.size())) return true;
        if (i == text.size()) return false;
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t k = 0; k < m; ++k) {
            if (!at[k] || !items[k].accepts(text[i])) continue;
            next[k + 1] = 1;
            if (items[k].max < 0) next[k] = 1;
            any = true;
        }
        if (!pat->anchoredStart) {
            next[0] = 1;  // a match may begin at any character
            any = true;
        }
        if (!any) return false;
        skipEmpty(next);
        at.swap(next);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Character codes

int Asc(std::string_view s) {
    if (s.empty()) return 0;
    auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x80) return lead;
    size_t len = charLen(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    std::string g = toGbk(s.substr(0, len));
    if (g.size() == 1) return static_cast<unsigned char>(g[0]);
    return (static_cast<unsigned char>(g[0]) << 8) | static_cast<unsigned char>(g[1]);
}

std::string Char(int code) {
    if (code <= 0 || code > 0xFFFF) return {};
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    std::string g;
    if (code <= 0xFF) {
        g.push_back(static_cast<char>(code));
    } else {
        g.push_back(static_cast<char>(code >> 8));
        g.push_back(static_cast<char>(code & 0xFF));
        if (gbkCharLen(g) != 2) return {};
    }
    return fromGbk(g).value_or(std::string());
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && equalsNoCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace vt
