#include "register_dueroll.h"

#include "dueroll_dataobjects.h"
#include "dues_void_window.h"
#include "range_reports.h"
#include "w_diglog2_parent.h"
#include "w_dueroll_add.h"
#include "w_dueroll_add_shoufei.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_dueroll_auto_setting.h"
#include "w_dueroll_chaxun.h"
#include "w_dueroll_print.h"
#include "w_koukuan_auto.h"
#include "window/window.h"
#include "year_report.h"

void register_dueroll() {
    register_dueroll_dataobjects();

    // schedules, batch generation, the monthly accrual, query and voiding
    vt::registerClass<w_dueroll_auto_setting>("w_dueroll_auto_setting");
    vt::registerClass<w_koukuan_auto>("w_koukuan_auto");
    // "服务费信息作废": the schedules and the payments of their plate and year.
    dues_void_window::registerMember({.className = "w_dueroll_add_zuofei",
                                      .title = "服务费信息作废",
                                      .dataObject = "dw_gukaodengji_dueroll_zuofei",
                                      .plan = &kMonthlyPlan});
    vt::registerClass<w_dueroll_add>("w_dueroll_add");
    vt::registerClass<w_dueroll_chaxun>("w_dueroll_chaxun");

    // charging, voiding and receipts
    vt::registerClass<w_dueroll_add_shoufei_new>("w_dueroll_add_shoufei_new");
    vt::registerClass<w_dueroll_add_shoufei>("w_dueroll_add_shoufei");
    // "收车辆服务费作废": one payment, its amount leaving or rejoining its month in its plan.
    constexpr long kInactiveBorder = 134217728 + 11;
    dues_void_window::registerMember({.className = "w_dueroll_add_shoufei_zuofei",
                                      .title = "收车辆服务费作废",
                                      .dataObject = "dw_dueroll_guanlifei_zuofei",
                                      .book = &kMonthlyDues,
                                      .backColor = kInactiveBorder});
    vt::registerClass<w_dueroll_print>("w_dueroll_print");

    // reports
    vt::registerClass<w_diglog2_parent>("w_diglog2_parent");
    register_year_reports();
    register_range_reports();
}
