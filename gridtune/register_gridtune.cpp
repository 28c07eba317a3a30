#include "register_gridtune.h"

#include "gridtune_dataobjects.h"
#include "window/window.h"

void register_gridtune() {
    register_gridtune_dataobjects();
}
