// Type-ahead in a pick list: the first row whose name starts with what the clerk has typed so far.
#pragma once

#include <string_view>

namespace vt {

class DataWindow;

// The first row of `list` whose `column` starts with `typed`, or 0 when none does. The comparison is on
// the text itself (no expression is built from what was typed), so quotes, tildes and the like are
// matched as the characters they are. A row without a name (null) starts with nothing, not even the
// empty text, which matches the first row that has a name.
long firstRowStartingWith(const DataWindow& list, std::string_view column, std::string_view typed);

}  // namespace vt
