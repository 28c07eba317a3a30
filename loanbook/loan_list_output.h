// loan_list_output: what the car-loan lists do alike with their rows: the custom filter with its answer
// for a filter that leaves nothing, the report print tool, and the spreadsheet export.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// Clears the sort, opens the filter dialog on `dw` and applies its filter; a filter that leaves no row is
// announced and removed again, otherwise row 1 becomes current.
void loan_list_filter(vt::DataWindow* dw);

// Opens the print tool on `dw` with the host's report title above `title2`, the date and the pages below;
// "无打印数据" for an empty list.
void loan_list_print(vt::DataWindow* dw, const std::string& title2, int underline1);

// Saves the rows `dw` shows to a spreadsheet the user names, asking before an existing file is replaced;
// with `refuseEmpty` an empty list answers "无数据,不能导出" instead.
void loan_list_export(vt::DataWindow* dw, bool refuseEmpty);
