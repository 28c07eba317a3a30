#include "register_alterdesk.h"

void register_alterdesk() {}
