/*
 * Derives a plan's column names, fee type condition and money-rule tables from its settings.
 */
#include "fixed_plan.h"

std::string fixed_plan::due(int period) const {
    // Period 3 of a twelve-period plan gives YUEFEN3; with another count the period is ignored and
    // the year's single column is used.
    return periods == 12 ? "YUEFEN" + std::to_string(period) : std::string("zongjine");
}

std::string fixed_plan::paid(int period) const {
    return periods == 12 ? "yuefen" + std::to_string(period) + "yishou" : std::string("yishoujine");
}

std::string fixed_plan::feeTypes() const {
    return feeType > 0 ? "bz_guding = 1 and id = " + std::to_string(feeType) : std::string("bz_guding = 1");
}

const fixed_plan kMonthlyPlan{"CHELIANG_feiyongleixing_guding", "T_cheliang_guanlifei_jilubiao", 12};

dues_book plan_book(const fixed_plan& plan) {
    return {.planTable = plan.table, .paymentTable = plan.payments, .perMonth = plan.periods == 12};
}
