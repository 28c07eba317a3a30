// fixed_plan: what the schedule code needs to know of a plan table of fixed dues. A plan row names a
// vehicle (danganhao), a fixed fee type (feiyongleixing, the fee type's id as text) and a year
// (yearwhich), with an amount due and an amount received per period; bz_zuofei marks it void. The monthly
// plan has twelve periods; the payments of a plan are matched to it by plate and year.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dues_tables.h"
#include "value/value.h"

struct fixed_plan {
    const char* table;     // the plan table
    const char* payments;  // its payment records (chepaiNO, jiaokuanyear, bz_delete, bz_ZUOFEI)
    int periods;           // periods per year
    // The one fee type the plan is kept for, when its desk charges no other; 0: every fixed fee type.
    long feeType = 0;
    std::string due(int period) const;   // column of the amount due in `period` (1-based)
    std::string paid(int period) const;  // column of the amount received for it
    // The condition on cheliang_feiyongleixing that picks the fee types a vehicle's plans are kept for.
    std::string feeTypes() const;
};

// The plan's tables as the money rules take them.
dues_book plan_book(const fixed_plan& plan);

// The monthly schedules (CHELIANG_feiyongleixing_guding, YUEFENn / yuefenNyishou).
extern const fixed_plan kMonthlyPlan;

// One schedule to be written: the vehicle, its plate, the fee type id, the year and the amounts due.
struct plan_row {
    long danganhao = 0;
    std::string chehao;
    long feeType = 1;
    long year = 0;
    std::vector<vt::Decimal> due;  // one per period
    // The plate the register gave the vehicle when the clerk found it; none: `chehao` is what was read.
    std::optional<std::string> plateRead{};
};
