#include "register_rootpane.h"

#include "window/window.h"

void register_rootpane() {}
