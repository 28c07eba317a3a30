// dues_book: the books of fixed dues dueroll charges. The shape of a book is the money rules'
// (dues_tables.h); the yearly book is annualroll's.
#pragma once

#include "dues_tables.h"

// The monthly fixed dues (the service fee, fee type "1").
extern const dues_book kMonthlyDues;

// The fee type the charging windows take and the receipts call 服务费: only live plan rows of it take
// money.
inline constexpr const char* kServiceFeeType = "1";
