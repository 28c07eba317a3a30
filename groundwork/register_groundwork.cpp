#include "register_groundwork.h"

#include "groundwork_dataobjects.h"
#include "w_dwselectcode.h"
#include "window/window.h"

void register_groundwork() {
    register_groundwork_dataobjects();
    vt::registerClass<w_dwselectcode>("w_dwselectcode");
}
