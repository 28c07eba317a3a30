#include "register_tallydesk.h"

#include "uo_date_sec.h"
#include "w_diglog.h"
#include "window/window.h"

void register_tallydesk() {
    vt::registerClass<uo_date_sec>("uo_date_sec");
    vt::registerClass<w_diglog>("w_diglog");
}
