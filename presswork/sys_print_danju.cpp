/*
 * Sends the line spacing and form length ahead of the data window, within one job.
 */
#include "sys_print_danju.h"

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "print/print.h"

void sys_print_danju(vt::DataWindow* dw) {
    if (!dw) {
        vt::error().signal(2, "Null object reference: dw");
        return;
    }
    // Each later call takes this job number, so opening comes first and closing last.
    const long ll_job = vt::print::PrintOpen();
    vt::print::PrintSend(ll_job, std::string{char(27), char(50)});            // 1/6-inch line spacing
    vt::print::PrintSend(ll_job, std::string{char(27), char(67), char(22)});  // a form of 22 lines
    vt::print::PrintDataWindow(ll_job, dw->model());
    vt::print::PrintClose(ll_job);
}
