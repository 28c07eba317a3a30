// The filter, print and workbook buttons of the list windows: the custom filter dialog on the list (when
// no row passes, a message and every row again), the list handed to the print tool w_printtool under
// its title lines, with the date and page line under it ("无打印数据" for an empty list), and the list saved
// as a workbook with its column headers, after the file dialog and the question before a file is
// overwritten ("无数据,不能导出" for an empty list). A name typed with ".xls" is written as ".xlsx".
#pragma once

#include <functional>
#include <string>

#include "dwcontrol/datawindow_control.h"

// Opens the custom filter dialog on `list` (its sort cleared first); `afterDialog` runs once it has closed.
// True when rows pass the filter; otherwise the filter is taken off after the message.
bool list_filter(vt::DataWindow* list, const std::function<void()>& afterDialog = {});
void list_print(vt::DataWindow* list, std::string title1, std::string title2, int underline1);
void list_export(vt::DataWindow* list);
