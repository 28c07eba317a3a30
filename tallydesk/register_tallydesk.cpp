/*
 * Registers the data objects, then the range picker and its plain dialog, then one class per
 * report settings record.
 */
#include "register_tallydesk.h"

#include "report_members.h"
#include "tallydesk_dataobjects.h"
#include "uo_date_sec.h"
#include "w_diglog.h"
#include "window/window.h"

void register_tallydesk() {
    register_tallydesk_dataobjects();
    vt::registerClass<uo_date_sec>("uo_date_sec");
    vt::registerClass<w_diglog>("w_diglog");
    register_report_members();
}
