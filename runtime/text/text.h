// The script language's string functions. Text is UTF-8 inside the program, but the scripts count
// lengths and positions in bytes of the GBK code page (a Chinese character is two bytes), so every
// length, position and count here is in GBK bytes. Positions are 1-based; 0 means "not found".
//
// A cut that would split a double-byte character keeps the whole characters only (Left("车A", 1) is ""),
// so no function returns broken text. Characters GBK cannot hold count as two bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Encoding between the program's UTF-8 and the GBK bytes of files and byte counts.
std::string toGbk(std::string_view utf8);                  // unmappable characters become "?"
std::optional<std::string> fromGbk(std::string_view gbk);  // nullopt when the bytes are no GBK text
std::string fromGbkLossy(std::string_view gbk);            // bad bytes become U+FFFD

int64_t Len(std::string_view s);
std::string Left(std::string_view s, int64_t n);
std::string Right(std::string_view s, int64_t n);
std::string Mid(std::string_view s, int64_t start, int64_t length = -1);  // -1: to the end; start < 1: ""
// Case matters; an empty `find` or a start below 1 gives 0.
int64_t Pos(std::string_view s, std::string_view find, int64_t start = 1);
// The last match that begins at or before `start` (it may run past it); 0: from the end.
int64_t LastPos(std::string_view s, std::string_view find, int64_t start = 0);
// The longest text Fill and Space build, in GBK bytes.
inline constexpr int64_t kMaxBuiltText = int64_t{1} << 30;
// `chars` repeated to n bytes and `n` blanks; "" for n <= 0 (or no chars). nullopt when n is beyond
// kMaxBuiltText or the memory for the text runs out.
std::optional<std::string> Fill(std::string_view chars, int64_t n);
std::optional<std::string> Space(int64_t n);
std::string Trim(std::string_view s);  // blanks (byte 32) only
std::string LeftTrim(std::string_view s);
std::string RightTrim(std::string_view s);
std::string Upper(std::string_view s);  // ASCII letters only
std::string Lower(std::string_view s);
// Replaces `n` bytes from `start` with `with`; a character the range cuts into is replaced whole, a start
// past the end appends. A start below 1 or a negative n gives "".
std::string Replace(std::string_view s, int64_t start, int64_t n, std::string_view with);
// The script's Match(): a regular expression with ^ $ . * + ? [...] [^...] and \ escapes, found anywhere
// in `s` unless anchored; "." is one whole character. An empty or malformed pattern gives false. Time
// grows with the length of the text times the length of the pattern, whatever the pattern.
bool Match(std::string_view s, std::string_view pattern);
int Asc(std::string_view s);  // the first character's code (GBK double-byte value for Chinese)
std::string Char(int code);   // inverse of Asc

// Case-insensitive ASCII comparisons, used wherever the program matches names and keywords (ini keys,
// objects, events, SQL words); the one home of every such helper, with Upper and Lower above.
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWithNoCase(std::string_view s, std::string_view tail);
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace vt
