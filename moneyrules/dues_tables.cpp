#include "dues_tables.h"

#include "series_names.h"

std::string dues_book::receivedColumn(long month) const {
    if (!perMonth) return "yishoujine";
    if (month < 1 || month > 12) return {};
    return "yuefen" + std::to_string(month) + "yishou";
}

std::string dues_book::dueColumn(long month) const {
    if (!perMonth) return "zongjine";
    if (month < 1 || month > 12) return {};
    return "YUEFEN" + std::to_string(month);
}

const dues_book kMonthlyDues{
    .planTable = "CHELIANG_feiyongleixing_guding",
    .paymentTable = series::kMonthlyPayments,
    .perMonth = true,
};
