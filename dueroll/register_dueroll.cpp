#include "register_dueroll.h"

#include "dueroll_dataobjects.h"
#include "range_reports.h"
#include "w_dueroll_add.h"
#include "w_dueroll_add_shoufei.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_dueroll_add_shoufei_zuofei.h"
#include "w_dueroll_add_zuofei.h"
#include "w_dueroll_auto_setting.h"
#include "w_dueroll_chaxun.h"
#include "w_dueroll_print.h"
#include "w_diglog2_parent.h"
#include "w_koukuan_auto.h"
#include "year_report.h"
#include "window/window.h"

void register_dueroll() {
    register_dueroll_dataobjects();

    // schedules, batch generation, the monthly accrual, query and voiding
    vt::registerClass<w_dueroll_auto_setting>("w_dueroll_auto_setting");
    vt::registerClass<w_koukuan_auto>("w_koukuan_auto");
    vt::registerClass<w_dueroll_add_zuofei>("w_dueroll_add_zuofei");
    vt::registerClass<w_dueroll_add>("w_dueroll_add");
    vt::registerClass<w_dueroll_chaxun>("w_dueroll_chaxun");

    // charging, voiding and receipts
    vt::registerClass<w_dueroll_add_shoufei_new>("w_dueroll_add_shoufei_new");
    vt::registerClass<w_dueroll_add_shoufei>("w_dueroll_add_shoufei");
    register_w_dueroll_add_shoufei_zuofei();
    vt::registerClass<w_dueroll_print>("w_dueroll_print");

    // reports
    vt::registerClass<w_diglog2_parent>("w_diglog2_parent");
    register_year_reports();
    register_range_reports();
}
