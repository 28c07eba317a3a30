/*
 * Enters the utility, window and button classes in the registry under their own names, declares
 * one global text variable, then lets the data objects register themselves.
 */
#include "register_fleetapp.h"

#include "fleetapp_dataobjects.h"
#include "nvo_public_function.h"
#include "uo_xp_button.h"
#include "w_anc_xe.h"
#include "w_calendar_1.h"
#include "window/window.h"

void register_fleetapp() {
    vt::globals().declare("gs_skintopic", vt::Type::String);
    vt::registerClass<nvo_public_function>("nvo_public_function");
    vt::registerClass<w_anc_xe>("w_anc_xe");
    vt::registerClass<w_calendar_1>("w_calendar_1");
    vt::registerClass<uo_xp_button>("uo_xp_button");
    register_fleetapp_dataobjects();
}
