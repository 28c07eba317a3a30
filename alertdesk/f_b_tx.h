// f_b_tx: loads the reminder settings of b_tx into the host's twenty-two reminder globals, one flag and one
// number per kind (101 to 111). Only the action "select" (exactly) loads; any other text, or null, does
// nothing. A kind whose row is missing, or whose read fails, keeps its globals as they were; a null column
// makes its global null. Nothing is committed and nothing is shown.
#pragma once

#include "value/value.h"

void f_b_tx(const vt::Value& ls_io);
