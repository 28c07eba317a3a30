// yearly_dues: the yearly fixed dues as dueroll's code of the fixed dues sees them. A yearly plan row holds
// one total for a vehicle, fee type and year (zongjine) and what was received against it (yishoujine); its
// payments are the yearly payment records, matched to it by plate and year, each booked as month 12.
#pragma once

#include "dues_book.h"
#include "fixed_plan.h"

// The plans (cheliang_feiyongleixing_guding_year) and their payments (T_cheliang_guanlifei_jilubiao_year).
extern const fixed_plan kYearlyPlan;
extern const dues_book kYearlyDues;
