#include "register_feedesk.h"

#include "feedesk_dataobjects.h"
#include "w_car_find_feiyong_new.h"
#include "w_shoukuan_add.h"
#include "window/window.h"

void register_feedesk() {
    register_feedesk_dataobjects();
    vt::registerClass<w_car_find_feiyong_new>("w_car_find_feiyong_new");
    vt::registerClass<w_shoukuan_add>("w_shoukuan_add");
}
