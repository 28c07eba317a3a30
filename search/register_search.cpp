#include "register_search.h"

#include "pfc_picture_command_button.h"
#include "uo_comctl_datetime.h"
#include "window/window.h"

void register_search() {
    // Input widgets, custom filter and amount in words.
    vt::registerClass<pfc_picture_command_button>("pfc_picture_command_button");
    vt::classes().addAlias("u_vst_cb_big", "pfc_picture_command_button");
    vt::registerClass<uo_comctl_datetime>("uo_comctl_datetime");
}
