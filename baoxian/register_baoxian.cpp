#include "register_baoxian.h"

#include "baoxian_dataobjects.h"
#include "w_car_find_vazarad.h"
#include "w_car_vazarad_info_add.h"
#include "window/window.h"

void register_baoxian() {
    register_baoxian_dataobjects();
    vt::registerClass<w_car_find_vazarad>("w_car_find_vazarad");
    vt::classes().addAlias("w_car_find_vazarad_erbao", "w_car_find_vazarad");
    vt::registerClass<w_car_vazarad_info_add>("w_car_vazarad_info_add");
}
