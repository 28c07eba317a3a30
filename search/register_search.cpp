#include "register_search.h"

#include "nvo_supermenu_class.h"
#include "pfc_picture_command_button.h"
#include "uo_comctl_datetime.h"
#include "uo_editfind.h"
#include "uo_editfind_dw.h"
#include "uo_gridsort.h"
#include "uo_pfc_splitbar.h"
#include "us_font_statusbar.h"
#include "us_statusbar_panel.h"
#include "w_dw_filter.h"
#include "w_toolbar.h"
#include "window/window.h"

void register_search() {
    // Icon menus and the split bar.
    vt::registerClass<nvo_supermenu_class>("nvo_supermenu_class");
    vt::registerClass<uo_pfc_splitbar>("uo_pfc_splitbar");
    vt::classes().addAlias("uo_splitbar", "uo_pfc_splitbar");
    // The status-bar records, declared by name by other libraries.
    vt::registerStructure<us_statusbar_panel>("us_statusbar_panel");
    vt::registerStructure<us_font_statusbar>("us_font_statusbar");
    // The sample frame: no menu item opens it.
    vt::registerClass<w_toolbar>("w_toolbar");
    // Input widgets, custom filter and amount in words.
    vt::registerClass<pfc_picture_command_button>("pfc_picture_command_button");
    vt::classes().addAlias("u_vst_cb_big", "pfc_picture_command_button");
    vt::registerClass<uo_comctl_datetime>("uo_comctl_datetime");
    vt::registerClass<uo_gridsort>("uo_gridsort");
    vt::classes().addAlias("u_vst_dw", "uo_gridsort");
    vt::registerClass<uo_editfind>("uo_editfind");
    vt::registerClass<uo_editfind_dw>("uo_editfind_dw");
    vt::registerClass<m_popmenu_find>("m_popmenu_find");
    vt::registerClass<w_dw_filter>("w_dw_filter");
}
