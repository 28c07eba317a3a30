// debug_assert: a developer's check. While the global gb_debug is on, a false assertion shows its message
// titled "DEBUG" and then ends the program through its normal close, so each window's close query still
// runs. With gb_debug off, a true assertion, or either value null, it does nothing.
#pragma once

#include "value/value.h"

void debug_assert(const vt::Value& ab_assert, const std::string& as_message);
