// gf_column_select: marks the column that has the focus. Every column of `adw_parm` whose tag is not exactly
// "1" gets the plain input background (15793151), then `as_column` gets the highlight (15590350), even when
// its tag is "1". A read-only data window is left as it is; a name the data window lacks changes nothing.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// The plain background of an input column (red 255, green 251, blue 240) and the current column's highlight
// (red 206, green 227, blue 237).
inline constexpr long kInputBackground = 15793151;
inline constexpr long kCurrentColumnBackground = 15590350;

// Gives every column of `adw` whose tag is not exactly "1" the plain input background.
void resetColumnBackgrounds(vt::DataWindow* adw);

void gf_column_select(vt::DataWindow* adw_parm, const std::string& as_column);
