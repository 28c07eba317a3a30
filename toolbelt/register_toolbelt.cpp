#include "register_toolbelt.h"

#include "window/window.h"

void register_toolbelt() {}
