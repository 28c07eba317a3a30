// sys_print_danju: the voucher print job.
#pragma once

namespace vt {
class DataWindow;
}

// Prints `dw` as one print job on short continuous forms: 1/6-inch line spacing (ESC "2") and a form 22
// lines long (ESC "C" 22) first, then the data window. A printer set up as a raw ESC/P device receives the
// two commands as bytes; on any other printer the page is made 22 lines high instead. Results are not
// reported; a null data window raises the null-object-reference error.
void sys_print_danju(vt::DataWindow* dw);
