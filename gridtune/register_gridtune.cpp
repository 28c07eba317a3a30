#include "register_gridtune.h"

#include "gridtune_dataobjects.h"
#include "u_button.h"

void register_gridtune() {
    register_gridtune_dataobjects();
    vt::registerClass<u_button>("u_button");
}
