#include "register_alertdesk.h"

#include <memory>

#include "alertdesk_dataobjects.h"
#include "reminder_list.h"
#include "window/window.h"

void register_alertdesk() {
    register_alertdesk_dataobjects();
    for (const reminder_list::Member& member : reminder_list::kMembers)
        vt::classes().add(member.className, [&member] { return std::make_unique<reminder_list>(member); });
}
