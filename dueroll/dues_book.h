// dues_book: the tables and columns of one kind of fixed dues, so that charging, voiding and the receipts
// are written once. The monthly dues keep, per plan row, one amount due and one received per month; the
// payments name the month they pay. The yearly dues will be a second book of the same shape.
#pragma once

#include <string>

struct dues_book {
    const char* planTable;     // the plan rows: chehao, yearwhich, feiyongleixing, bz_zuofei
    const char* paymentTable;  // the payments: chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, autoid
    bool perMonth;             // a due and a received amount per month, else one for the year

    // The plan column that holds what was received for `month`; empty when the month names none (a
    // monthly book takes 1 to 12 only).
    std::string receivedColumn(long month) const;
    // The plan column that holds what is due for `month`, empty as above.
    std::string dueColumn(long month) const;
};

// The monthly fixed dues (the service fee, fee type "1").
extern const dues_book kMonthlyDues;

// The fee type the charging windows take and the receipts call 服务费: only live plan rows of it take
// money.
inline constexpr const char* kServiceFeeType = "1";
