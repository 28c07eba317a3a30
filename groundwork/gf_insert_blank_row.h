// gf_insert_blank_row and gf_insert_childblank_row: append empty rows to a grid (a data window, or the child
// data window of a drop-down or nested report) until `al_rowcount`, the count the caller passes, is a whole
// multiple of `al_pagerow` rows per page. A count or page size of 0 or less, or null, appends nothing. The
// data window's redraw is suspended while rows are appended and is always on afterwards.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"

// How many blank rows make `rowCount` whole pages of `pageRows`; 0 when there is nothing to fill.
long blankRowsToFill(const vt::Value& al_pagerow, const vt::Value& al_rowcount);

void gf_insert_blank_row(const vt::Value& al_pagerow, const vt::Value& al_rowcount, vt::DataWindow* adw);
void gf_insert_childblank_row(const vt::Value& al_pagerow, const vt::Value& al_rowcount,
                              vt::dw::DataStore* adw);
