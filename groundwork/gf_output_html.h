// gf_output_html: saves the rows of a data window as an HTML table page with headings to "untiled1.htm" in
// the program's data folder (each export overwrites the last) and shows it: with the browser program named
// by gs_webbrowsername, the file's path as its one argument, or, when that is empty, with the desktop's
// browser. 1 when shown; -1 after "导出HTML格式失败!" when the page cannot be saved, or after a message
// naming the file when no browser takes it.
#pragma once

#include "dwcontrol/datawindow_control.h"

int gf_output_html(vt::DataWindow* adw);
