// dues_receipt_fill: fills a service-fee receipt layout ("服务费收款凭据") with the payments in force of
// one voucher: one ruled line per paid month, the total in figures and in capitals (the same amount,
// cents included), the vehicle's archive number and owner (empty when the register holds none), the
// plate, the charge date and the clerk. Voided payments are neither printed nor counted. The charging
// save fills its receipt this way right after the commit, and the reprint window before it prints.
#pragma once

#include <string>

#include "dues_book.h"
#include "dwcontrol/datawindow_control.h"

enum class dues_receipt_date {
    Day,     // the charge date as "yyyy年mm月dd日" (the charging save)
    Moment,  // the charge date and time as stored (the reprint)
};

// Fills `dw` with voucher `autoid`; `clerk` is printed as the clerk who issues it. Answers how many
// payments in force the receipt shows (0: nothing of the voucher can be printed).
long dues_receipt_fill(vt::DataWindow* dw, const dues_book& book, const std::string& autoid,
                       const std::string& clerk, dues_receipt_date date);

// How many payments of voucher `autoid` are in force.
long dues_voucher_count(const dues_book& book, const std::string& autoid);
