// dues_book: the books of fixed dues dueroll charges. The shape of a book is the money rules'
// (dues_tables.h), which also holds the monthly book; the yearly book is annualroll's.
#pragma once

#include "dues_tables.h"

// The fee type the charging windows take and the receipts call 服务费: only live plan rows of it take
// money.
inline constexpr const char* kServiceFeeType = "1";
