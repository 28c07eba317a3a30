#include "register_coreframe.h"

#include "m_dw_popmenu.h"
#include "nvo_tooltips.h"
#include "uo_coolbutton.h"
#include "w_about.h"
#include "w_doyouknow.h"
#include "w_splash.h"
#include "w_windows.h"

void register_coreframe() {
    vt::registerClass<w_windows>("w_windows");
    vt::registerClass<w_splash>("w_splash");
    vt::registerClass<w_about>("w_about");
    vt::registerClass<w_doyouknow>("w_doyouknow");
    vt::registerClass<m_dw_popmenu>("m_dw_popmenu");
    vt::registerClass<uo_coolbutton>("uo_coolbutton");
    vt::registerClass<nvo_tooltips>("nvo_tooltips");
}
