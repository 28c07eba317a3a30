#include "register_search.h"

#include "window/window.h"

void register_search() {}
