// f_str_isnull: the one test for a missing string.
#pragma once

#include "value/value.h"

// True when `str` is null, empty or made of spaces only (code 32; tabs, line breaks and the full-width
// space count as content).
bool f_str_isnull(const vt::Value& str);
