#include "register_alertdesk.h"

void register_alertdesk() {}
