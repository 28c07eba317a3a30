// The workbook button of the list windows: the list saved as a workbook after the file dialog and the
// question before a file is overwritten ("无数据,不能导出" for an empty list, "存储文件成功!" with the file's
// path when written, and the offer to open it with the desktop's program for workbooks, "存储文件失败!" when
// the file could not be written). The workbook holds the columns the list shows, under their headings;
// a key or flag it only retrieves stays out. A name typed with ".xls" is written as ".xlsx".
// framekit's list_output.h gathers it with the other list buttons.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// The message after a successful save of `path` (Yes opens the file).
std::string list_export_saved_text(const std::string& path);

// `refuseEmpty` false: an empty list is saved as its column headers alone; `headings` false: the rows
// alone, without a row of column headers.
void list_export(vt::DataWindow* list, bool refuseEmpty = true, bool headings = true);
