#include "register_chargebook.h"

#include <memory>

#include "chargebook_dataobjects.h"
#include "fee_registration_list.h"
#include "n_tooltip.h"
#include "range_report.h"
#include "uo_commandbutton.h"
#include "w_autosize_other.h"
#include "w_feiyong_dengji.h"
#include "w_find_cp.h"
#include "wfc_n_tooltip.h"
#include "wfc_u_dw.h"
#include "window/window.h"

void register_chargebook() {
    register_chargebook_dataobjects();
    // The auto-sizing base window and the vehicle finders.
    vt::registerClass<w_autosize_other>("w_autosize_other");
    vt::registerClass<w_find_cp>("w_find_cp");
    // The grid of the vehicle finders and its services.
    vt::registerClass<wfc_u_dw>("wfc_u_dw");
    vt::registerClass<wfc_n_cst_dwsrv_rowselection>("wfc_n_cst_dwsrv_rowselection");
    vt::registerClass<wfc_n_cst_dwsrv_sort>("wfc_n_cst_dwsrv_sort");
    vt::registerClass<wfc_n_cst_dwsrv_dropdownsearch>("wfc_n_cst_dwsrv_dropdownsearch");
    vt::registerClass<wfc_n_cst_dwsrv_doubleclickedlist>("wfc_n_cst_dwsrv_doubleclickedlist");
    // The search button and the tooltip objects.
    vt::registerClass<uo_commandbutton>("uo_commandbutton");
    vt::registerClass<n_tooltip>("n_tooltip");
    vt::registerClass<wfc_n_tooltip>("wfc_n_tooltip");
    vt::classes().addAlias("nvo_tooltip", "wfc_n_tooltip");
    // The older fee registration: the form, its two lists and the statistics of the fee bill lines.
    vt::registerClass<w_feiyong_dengji>("w_feiyong_dengji");
    register_fee_registration_lists();
    static const RangeReportSettings statistics{"w_feiyong_dengji_view_search_mingxi",
                                                "车辆缴费明细表",
                                                "车辆缴费明细表-按收费日期",
                                                "dw_feiyong_dengji_view_mingxi",
                                                "",
                                                "车辆费用明细表"};
    vt::classes().add(statistics.className, [] { return std::make_unique<range_report>(statistics); });
}
