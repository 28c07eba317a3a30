/*
 * Checks for a null data window, then leaves printing to print().
 */
#include "sys_print_report.h"

#include "dwcontrol/datawindow_control.h"

void sys_print_report(vt::DataWindow* dw) {
    if (!dw) {
        vt::error().signal(2, "Null object reference: dw");
        return;
    }
    dw->print();
}
