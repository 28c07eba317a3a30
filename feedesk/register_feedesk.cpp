#include "register_feedesk.h"

#include "w_car_find_feiyong_new.h"
#include "window/window.h"

void register_feedesk() {
    vt::registerClass<w_car_find_feiyong_new>("w_car_find_feiyong_new");
}
