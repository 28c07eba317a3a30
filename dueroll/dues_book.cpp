#include "dues_book.h"

const dues_book kMonthlyDues{
    .planTable = "CHELIANG_feiyongleixing_guding",
    .paymentTable = "T_cheliang_guanlifei_jilubiao",
    .perMonth = true,
};
