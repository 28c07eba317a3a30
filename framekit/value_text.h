// value_text: the text of a cell for a form or a printed receipt: empty for null, else the value's text.
#pragma once

#include <string>

#include "value/value.h"

inline std::string textOf(const vt::Value& v) {
    return v.isNull() ? std::string() : v.toString();
}
