// f_dw_dberror: the message box for a database error of a data window. For the codes 2627, 10005, 515,
// 10025 and 547 it shows its message (2627 also selects and scrolls to the row, 515 makes it current) and
// returns 1; any other code, or a null one, shows nothing and returns 0, leaving the message to the engine.
#pragma once

#include "value/value.h"

namespace vt {
class DataWindow;
}

int f_dw_dberror(const vt::Value& al_sqldbcode, vt::DataWindow* adw_dw, long al_row);
