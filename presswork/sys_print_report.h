// sys_print_report: prints a report as its print properties say.
#pragma once

namespace vt {
class DataWindow;
}

// Prints `dw` on the application's current printer with its page range, copies and orientation. The
// result is not reported; a null data window raises the null-object-reference error.
void sys_print_report(vt::DataWindow* dw);
