#include "register_alertdesk.h"

#include <memory>

#include "alertdesk_dataobjects.h"
#include "reminder_list.h"
#include "w_b_tx_setup.h"
#include "w_b_tx_setup2.h"
#include "w_b_tx_setup6.h"
#include "w_sys_sms_setup.h"
#include "window/window.h"

void register_alertdesk() {
    register_alertdesk_dataobjects();
    for (const reminder_list::Member& member : reminder_list::kMembers)
        vt::classes().add(member.className, [&member] { return std::make_unique<reminder_list>(member); });
    vt::registerClass<w_b_tx_setup6>("w_b_tx_setup6");
    vt::registerClass<w_b_tx_setup>("w_b_tx_setup");
    vt::registerClass<w_b_tx_setup2>("w_b_tx_setup2");
    vt::registerClass<w_sys_sms_setup>("w_sys_sms_setup");
}
