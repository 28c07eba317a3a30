// f_replaceall: replaces every occurrence of one text by another, searching from a given position.
#pragma once

#include "value/value.h"

// `str` with every occurrence of `str1` at or after byte position `pos1` (GBK bytes, 1-based) replaced by
// `str2`, from left to right without overlaps; an inserted `str2` is not searched again. `str` comes back
// unchanged when any of the three texts is missing (f_str_isnull: null, empty or blank), when `str` is
// shorter than `str1` or than `pos1`, or when `pos1` is null; a null `str` comes back null.
vt::Value f_replaceall(const vt::Value& str, const vt::Value& str1, const vt::Value& str2,
                       const vt::Value& pos1);
