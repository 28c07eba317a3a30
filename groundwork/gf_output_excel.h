// gf_output_excel: hands the detail columns and computed fields of a data window to the spreadsheet program:
// a new .xlsx workbook, its first row the objects' tags, then one row per row, character columns as text
// (codes keep their leading zeros), numbers as numbers and dates as dates, opened with the desktop's
// spreadsheet program. 1 when handed over; -1 after a message when the file cannot be written or opened.
#pragma once

#include "dwcontrol/datawindow_control.h"

int gf_output_excel(vt::DataWindow* adw);
