/*
 * Walks SQL text and hands each word outside quotes, brackets and comments to a callback, with its
 * offset and parenthesis depth. The walk steps over quoted parts through skipQuoted, which turns
 * quotedEnd's npos for an unclosed quote into the end of the text.
 */
#include "sql/scan.h"

#include <algorithm>

namespace vt::sql {

// Bytes from 0x80 up count as word bytes, so a UTF-8 letter never splits a word.
bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '@' || c == '#' || c == '$' || c >= 0x80;
}

size_t quotedEnd(std::string_view s, size_t i) {
    const char close = s[i] == '[' ? ']' : s[i];
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) continue;
        // A doubled quote does not close the text: 'it''s' from 0 ends at 7.
        if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return std::string_view::npos;
}

size_t skipQuoted(std::string_view s, size_t i) {
    return std::min(quotedEnd(s, i), s.size());
}

ScanEnd scanWords(std::string_view s, const std::function<bool(std::string_view, size_t, int)>& word) {
    int depth = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '[') {
            i = skipQuoted(s, i);
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            size_t lf = s.find('\n', i);
            // The one case answered with true: a line comment runs to the end of the text.
            if (lf == std::string_view::npos) return ScanEnd{true};
            i = lf + 1;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            // An unmatched ")" leaves the depth at 0.
            if (depth > 0) --depth;
            ++i;
        } else if (isWordByte(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < s.size() && isWordByte(static_cast<unsigned char>(s[i]))) ++i;
            if (!word(s.substr(start, i - start), start, depth)) return ScanEnd{};
        } else {
            ++i;
        }
    }
    return ScanEnd{};
}

}  // namespace vt::sql
