/*
 * Fills the runtime's registries, so that other code can create these classes and records from a
 * string. The u_dw control, for example, gets its menu and linkage services through
 * vt::classes().create, and opens its filter and search windows by name. This has to run before
 * the first object that relies on such a lookup is built.
 */
#include "register_groundwork.h"

#include "groundwork_dataobjects.h"
#include "u_dw.h"
#include "u_dw_base.h"
#include "u_dw_control.h"
#include "u_engine.h"
#include "u_ncs_dddwlinkage.h"
#include "u_ncs_dwsrv_linkage.h"
#include "u_ncs_menuenattrib.h"
#include "u_st_hpanel.h"
#include "u_st_vpanel.h"
#include "u_vcs_microhelp.h"
#include "w_dwselectcode.h"
#include "w_filter.h"
#include "w_lookup.h"
#include "w_operation_bill.h"
#include "w_public_respone.h"
#include "w_public_window.h"
#include "w_system_error.h"
#include "window/window.h"

void register_groundwork() {
    register_groundwork_dataobjects();
    // The string is the lookup key and has to match the callers' spelling: uf_setlinkage asks for
    // "u_ncs_dwsrv_linkage" and returns -1 when nothing can be created under that name.
    vt::registerClass<w_dwselectcode>("w_dwselectcode");
    vt::registerClass<u_dw>("u_dw");
    vt::registerClass<u_dw_base>("u_dw_base");
    vt::registerClass<u_dw_control>("u_dw_control");
    vt::registerClass<u_engine>("u_engine");
    vt::registerClass<w_public_window>("w_public_window");
    vt::registerClass<w_operation_bill>("w_operation_bill");
    vt::registerClass<u_ncs_dwsrv_linkage>("u_ncs_dwsrv_linkage");
    vt::registerClass<u_ncs_dddwlinkage>("u_ncs_dddwlinkage");
    vt::registerClass<u_ncs_menuenattrib>("u_ncs_menuenattrib");
    vt::registerClass<w_system_error>("w_system_error");
    vt::registerClass<w_public_respone>("w_public_respone");
    vt::registerClass<w_lookup>("w_lookup");
    vt::registerClass<w_filter>("w_filter");
    vt::registerClass<u_st_vpanel>("u_st_vpanel");
    vt::registerClass<u_st_hpanel>("u_st_hpanel");
    vt::registerClass<u_vcs_microhelp>("u_vcs_microhelp");
    // The bill window's records, declared by name by its descendants.
    vt::registerStructure<str_data>("str_data");
    vt::registerStructure<str_button_enabled>("str_button_enabled");
    vt::registerStructure<str_basedata>("str_basedata");
}
