// w_system_error: the framework's system error window, a main window opened without waiting. It shows the
// runtime's error record as it stands when the window opens (number, text, window or menu, object, event,
// line) on d_system_error, and below it, read-only, the report its opener passed (the database error
// report of u_ncs_dwserver.uf_db_error), with every password masked. The record can be saved as a report
// file of our own format, such a file loaded back in its place, and its six lines printed. "继续" closes
// the window; "退出程序" closes every window of the program the normal way, so each can keep its unsaved
// work, and the program ends when none is left.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_system_error : public vt::Window {
  public:
    vt::CommandButton* cb_exit;
    vt::DataWindow* dw_error;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_continue;
    vt::CommandButton* cb_print;
    vt::CommandButton* cb_4;
    vt::MultiLineEdit* mle_report;
    std::string is_reportfile;  // the report file shown, once one was loaded

    w_system_error();
};
