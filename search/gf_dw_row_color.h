// gf_dw_row_color: colours the rows of a grid or crosstab through the background of its columns.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"

// Gives every column of `dw_arg` the background colour `a_color` (a colour number or a property expression
// "default<TAB>expression"); an empty or null colour gives the standard one: the current row light blue, the
// other rows alternately light cyan (even) and white (odd). Only grids (processing 1) and crosstabs (4) are
// coloured; anything else is left as it is. Always 0.
int gf_dw_row_color(vt::DataWindow* dw_arg, const vt::Value& a_color);
