/*
 * Registers the data objects first and then each window and control class under its own name,
 * which must happen before anything opens one of them by that name.
 */
#include "register_gridtune.h"

#include "gridtune_dataobjects.h"
#include "u_button.h"
#include "u_set_dwcol_visible.h"
#include "w_center.h"
#include "w_dw_statistic.h"
#include "w_set_dwcolumn.h"
#include "w_set_dwsort.h"

void register_gridtune() {
    register_gridtune_dataobjects();
    vt::registerClass<w_center>("w_center");
    vt::registerClass<u_button>("u_button");
    vt::registerClass<u_set_dwcol_visible>("u_set_dwcol_visible");
    vt::registerClass<w_set_dwcolumn>("w_set_dwcolumn");
    vt::registerClass<w_set_dwsort>("w_set_dwsort");
    vt::registerClass<w_dw_statistic>("w_dw_statistic");
}
