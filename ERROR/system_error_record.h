// The error object as a row of d_system_error: the record both system error windows show.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/object.h"

// Writes the number, text, window or menu, object, event and line of `err` into row `row` of `dw`, whose
// data object is d_system_error.
void fillSystemErrorRecord(vt::DataWindow& dw, long row, const vt::ErrorObject& err);
