/*
 * Makes the yearly dues windows available by class name, so it has to run before one of them is
 * opened by name. Windows with a class of their own are registered directly, while the batch, plan
 * voiding and reprint windows are shared classes told apart by the constants below. The reminder
 * lists are added last through their own function.
 */
#include "register_annualroll.h"

#include "annualroll_dataobjects.h"
#include "dues_void_window.h"
#include "w_dueroll_add_year_shoufei.h"
#include "w_dueroll_auto_setting.h"
#include "w_dueroll_chaxun_year.h"
#include "w_dueroll_print.h"
#include "w_dueroll_year_add.h"
#include "window/window.h"
#include "yearly_dues.h"
#include "yearly_reminders.h"

namespace {

// The yearly twins of dueroll's windows, under their own names.
const w_dueroll_auto_setting::Kind kBatch{"w_dueroll_auto_year_setting", &kYearlyPlan, 1947, 1120};
// Voiding takes the plan description, whereas the reprint below takes the dues book, which also
// names the payment table.
const dues_void_settings kPlanVoiding{.className = "w_dueroll_add_year_zuofei",
                                      .title = "服务费信息作废",
                                      .dataObject = "dw_shoukuan_year_guding_zuofei",
                                      .plan = &kYearlyPlan};
const w_dueroll_print::Kind kReprint{"w_dueroll_year_print",
                                     &kYearlyDues,
                                     "dw_dueroll_year_weidaying_list",
                                     "dw_guanlifei_fapiao_print_new_year_list",
                                     {2797, 64, 448, 108}};  // the close buttons side by side

}  // namespace

void register_annualroll() {
    register_annualroll_dataobjects();

    vt::registerClass<w_dueroll_year_add>("w_dueroll_year_add");
    vt::registerClass<w_dueroll_chaxun_year>("w_dueroll_chaxun_year");
    // The factory captures nothing, since kBatch has static storage and still exists whenever the
    // window is created later. A settings object local to this function would be gone by then.
    vt::classes().add(kBatch.className, [] { return std::make_unique<w_dueroll_auto_setting>(kBatch); });
    vt::registerClass<w_dueroll_add_year_shoufei>("w_dueroll_add_year_shoufei");
    dues_void_window::registerMember(kPlanVoiding);
    vt::classes().add(kReprint.className, [] { return std::make_unique<w_dueroll_print>(kReprint); });
    // The payment voiding window of the monthly dues, reached here under a second name.
    vt::classes().addAlias("w_dueroll_year_shoufei_zuofei", "w_dueroll_add_shoufei_zuofei");

    register_yearly_reminders();
}
