#include "yearly_dues.h"

const fixed_plan kYearlyPlan{"cheliang_feiyongleixing_guding_year", "T_cheliang_guanlifei_jilubiao_year", 1};

const dues_book kYearlyDues{
    .planTable = "cheliang_feiyongleixing_guding_year",
    .paymentTable = "T_cheliang_guanlifei_jilubiao_year",
    .perMonth = false,
};
