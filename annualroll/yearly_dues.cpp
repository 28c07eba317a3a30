#include "yearly_dues.h"

#include "series_names.h"

// The yearly desk charges the service fee (fee type 1) only: a plan of another fee type could never be paid.
const fixed_plan kYearlyPlan{.table = "cheliang_feiyongleixing_guding_year",
                             .payments = "T_cheliang_guanlifei_jilubiao_year",
                             .periods = 1,
                             .feeType = 1};

const dues_book kYearlyDues{
    .planTable = "cheliang_feiyongleixing_guding_year",
    .paymentTable = series::kYearlyPayments,
    .perMonth = false,
};
