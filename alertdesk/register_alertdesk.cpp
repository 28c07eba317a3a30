#include "register_alertdesk.h"

#include "alertdesk_dataobjects.h"

void register_alertdesk() {
    register_alertdesk_dataobjects();
}
