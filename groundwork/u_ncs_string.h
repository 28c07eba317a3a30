// u_ncs_string: the framework's string service. Stateless; every function works on its arguments only.
//
// Texts are UTF-8 inside the program, but lengths, positions and widths are counted in bytes of the GBK code
// page (a Chinese character is two bytes), as the rest of the system counts them. Functions whose answer
// depends on byte positions or on single bytes (last position, padding, wrapping, trimming of non-printable
// bytes) work on the GBK form of the text; the others give the same answer on either form and work on the
// UTF-8 text directly. Blanks are byte 32 only.
//
// The system's scripts pass no null strings here; where a missing value must be told apart from an empty
// one (a bracketed key that is absent), the result is an optional.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class u_ncs_string {
  public:
    // Joins the non-empty elements with the delimiter into `out`: 1, or -1 (nothing is written) when the
    // array has no element.
    long uf_arraytostring(const std::vector<std::string>& source, std::string_view delimiter,
                          std::string& out) const;
    // Wraps into lines of at most `width` GBK bytes where the text can be broken, joined by CR LF.
    std::string uf_blocktext(std::string_view source, int width) const;
    std::string uf_boolean_to_string(std::optional<bool> b) const;
    long uf_countoccurrences(std::string_view source, std::string_view target, bool ignoreCase = true) const;
    // The value after `keyword` and "=" up to `separator` (keyword matched without case, also inside a
    // longer word), blanks removed; "" when there is none.
    std::string uf_getkeyvalue(std::string_view source, std::string_view keyword,
                               std::string_view separator) const;
    // The value of "[key=" ... "]" (key with case); nullopt when the key is absent, "" when no "]" follows.
    std::optional<std::string> uf_getstringkey(std::string_view source, std::string_view key) const;
    // The text before the first separator; `source` keeps what follows it (emptied when there is none).
    std::string uf_gettoken(std::string& source, std::string_view separator) const;
    // Every occurrence of `from` replaced by `to`; the inserted text is never searched again.
    std::string uf_globalreplace(std::string_view source, std::string_view from, std::string_view to,
                                 bool ignoreCase = true) const;

    // Character-set tests over single bytes: false for the empty text.
    bool uf_isalpha(std::string_view s) const;
    bool uf_isalphanum(std::string_view s) const;
    bool uf_isarithmeticoperator(std::string_view s) const;
    bool uf_iscomparisonoperator(std::string_view s) const;
    bool uf_isempty(std::string_view s) const { return s.empty(); }
    bool uf_isformat(std::string_view s) const;
    bool uf_islower(std::string_view s) const;
    bool uf_isprintable(std::string_view s) const;
    bool uf_ispunctuation(std::string_view s) const;
    bool uf_isspace(std::string_view s) const;
    bool uf_isupper(std::string_view s) const;
    bool uf_iswhitespace(std::string_view s) const;

    // Highest GBK byte position (not above `start`; 0 = the end) where `target` begins, with case; 0 none.
    long uf_lastpos(std::string_view source, std::string_view target, long start = 0) const;
    std::string uf_lefttrim(std::string_view s, bool removeSpaces = true, bool removeNonprint = false) const;
    std::string uf_padleft(std::string_view s, long length) const;
    std::string uf_padright(std::string_view s, long length) const;
    // Splits at every delimiter (case ignored) into elements 1.. of `out` (index 0 is element 1); the array
    // is not cleared. 0 for a text of blanks only.
    long uf_parsetoarray(std::string_view source, std::string_view delimiter,
                         std::vector<std::string>& out) const;
    std::string uf_quote(std::string_view s) const;
    std::string uf_removenonprint(std::string_view s) const;
    std::string uf_removewhitespace(std::string_view s) const;
    std::string uf_righttrim(std::string_view s, bool removeSpaces = true, bool removeNonprint = false) const;
    // Replaces the value of every occurrence of `keyword` followed by "="; 1 when one was replaced, else -1.
    int uf_setkeyvalue(std::string& source, std::string_view keyword, std::string_view value,
                       std::string_view separator) const;
    std::string uf_trim(std::string_view s, bool removeSpaces = true, bool removeNonprint = false) const;
    std::string uf_wordcap(std::string_view s) const;
};
