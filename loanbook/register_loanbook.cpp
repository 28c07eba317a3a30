#include "register_loanbook.h"

#include "loanbook_dataobjects.h"
#include "m_root.h"
#include "m_work.h"
#include "pfc_dwsrv.h"
#include "pfc_sort.h"
#include "uo_cmd_pic.h"
#include "w_car_anjie_add_zuofei.h"
#include "w_xs_ajgl.h"
#include "w_xs_ajgl_new.h"
#include "w_xs_ajhkgl.h"
#include "w_xs_ajhkgl_search.h"
#include "w_xs_ajjlsc.h"
#include "w_xs_anjie_mingxi_list.h"
#include "window/window.h"
#include "woot_query.h"
#include "wroot_sheet.h"

void register_loanbook() {
    // The sheet bases, their menus, the query sheet's button and the data-window services, by name. The
    // transaction helpers are plain functions that callers link against and need no entry.
    vt::registerClass<wroot_sheet>("wroot_sheet");
    vt::registerClass<woot_query>("woot_query");
    vt::registerClass<m_root>("m_root");
    vt::registerClass<m_work>("m_work");
    vt::registerClass<uo_cmd_pic>("uo_cmd_pic");
    vt::registerClass<pfc_sort>("pfc_sort");
    vt::registerClass<pfc_dwsrv>("pfc_dwsrv");

    // The car loans: the contract windows and their data objects.
    register_loanbook_dataobjects();
    vt::registerClass<w_xs_ajgl>("w_xs_ajgl");
    vt::registerClass<w_xs_ajgl_new>("w_xs_ajgl_new");
    vt::registerClass<w_xs_ajjlsc>("w_xs_ajjlsc");
    vt::registerClass<w_xs_ajhkgl>("w_xs_ajhkgl");
    vt::registerClass<w_xs_ajhkgl_search>("w_xs_ajhkgl_search");
    vt::registerClass<w_xs_anjie_mingxi_list>("w_xs_anjie_mingxi_list");
    vt::registerClass<w_car_anjie_add_zuofei>("w_car_anjie_add_zuofei");
}
