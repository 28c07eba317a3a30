#include "register_feedesk.h"

#include "window/window.h"

void register_feedesk() {}
