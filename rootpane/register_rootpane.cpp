#include "register_rootpane.h"

#include "rootpane_dataobjects.h"
#include "w_consumer_dengji_list.h"
#include "w_parent_base.h"
#include "window/window.h"

void register_rootpane() {
    register_rootpane_dataobjects();
    vt::registerClass<w_parent_base>("w_parent_base");
    vt::registerClass<w_consumer_dengji_list>("w_consumer_dengji_list");
}
