// dues_tables: the tables and columns of one kind of fixed dues, so that charging, voiding and the
// receipts are written once. The monthly dues keep, per plan row, one amount due and one received per
// month; the yearly dues one of each for the year. The payments name the plan's fee type and the month
// they pay.
#pragma once

#include <string>

struct dues_book {
    const char* planTable;     // the plan rows: chehao, yearwhich, feiyongleixing, danganhao, bz_zuofei
    const char* paymentTable;  // the payments: chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, autoid,
                               // feiyongleixing, bz_ZUOFEI, bz_delete, qiankuan_id
    bool perMonth;             // a due and a received amount per month, else one for the year

    // The plan column that holds what was received for `month`; empty when the month names none (a
    // monthly book takes 1 to 12 only).
    std::string receivedColumn(long month) const;
    // The plan column that holds what is due for `month`, empty as above.
    std::string dueColumn(long month) const;
};

// The monthly fixed dues (the service fee among them), the one book the monthly accrual charges.
extern const dues_book kMonthlyDues;
