#include "f_replaceall.h"

#include "f_str_isnull.h"
#include "text/text.h"

// Makes one pass from left to right over a working copy, after the guards.
vt::Value f_replaceall(const vt::Value& str, const vt::Value& str1, const vt::Value& str2,
                       const vt::Value& pos1) {
    if (f_str_isnull(str) || f_str_isnull(str1) || f_str_isnull(str2)) return str;
    if (pos1.isNull()) return str;
    std::string text = str.toString();
    const std::string find = str1.toString();
    const std::string with = str2.toString();
    const int64_t start = pos1.toInt64();
    if (vt::Len(text) < vt::Len(find) || vt::Len(text) < start) return str;

    const int64_t findLength = vt::Len(find);
    const int64_t withLength = vt::Len(with);
    int64_t at = vt::Pos(text, find, start);
    while (at >= 1) {
        text = vt::Replace(text, at, findLength, with);
        // Resuming past the inserted text keeps the loop finite: "a" to "aa" in "aba" from 1
        // matches at 1, then at 4, and ends with "aabaa".
        const int64_t next = at + withLength;
        if (vt::Len(text) < next) break;
        at = vt::Pos(text, find, next);
    }
    return vt::Value(std::move(text));
}
