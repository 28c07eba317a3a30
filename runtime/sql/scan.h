// Reading SQL text without running it: where a string constant or quoted name ends, and the words that
// stand outside string constants, quoted names and comments, with the depth of parentheses they stand at.
// Every place that looks into a statement's text uses it (the WHERE splicer, the ODBC markers, the schema
// installer's column lists); the translator reads statements with its own tokens.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace vt::sql {

// Whether `c` belongs to a word: ASCII letters and digits, "_", "@", "#", "$" and every byte of a
// non-ASCII character.
bool isWordByte(unsigned char c);

// The end of the quoted run that starts at `i` ('...', "..." or [...]), its closing quote included; a
// doubled quote inside '...' or "..." is part of the run. npos when the run is not closed.
size_t quotedEnd(std::string_view s, size_t i);
// As quotedEnd, with an unclosed run ending where the text ends.
size_t skipQuoted(std::string_view s, size_t i);

struct ScanEnd {
    bool inLineComment = false;  // the text ends inside a "--" comment
};

// Walks the words of `s` that stand outside string constants, quoted names and comments, telling each
// with its position and the depth of parentheses it stands at. `word` returns false to stop the walk.
ScanEnd scanWords(std::string_view s,
                  const std::function<bool(std::string_view word, size_t at, int depth)>& word);

}  // namespace vt::sql
