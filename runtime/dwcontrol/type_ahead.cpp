/*
 * Searches one column from the top down for a typed prefix; rows count from 1, leaving 0 free for
 * no match.
 */
#include "dwcontrol/type_ahead.h"

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"

namespace vt {

long firstRowStartingWith(const DataWindow& list, std::string_view column, std::string_view typed) {
    for (long row = 1; row <= list.rowCount(); ++row) {
        const Value name = list.getItem(row, column);
        // Case counts here: typed "ab" does not find "Abc".
        if (!name.isNull() && name.toString().starts_with(typed)) return row;
    }
    return 0;
}

}  // namespace vt
