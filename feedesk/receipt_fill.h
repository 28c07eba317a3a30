// receipt_fill: fills the printed receipt layout d_fapiao_print with a stored receipt, for the collection
// voucher forms right after their save and for the reprint window. One item line per fee kind of the
// receipt's lines in force: the kind's name padded to a form's width in bytes of the printed text, the
// sum padded to 15, then the remark of the kind's first line. A receipt that is void, or not there, fills
// with no item line and no amounts, so it can never print as valid. Every fill starts from the layout's
// own header texts, so nothing of an earlier receipt stays on it.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// How a form prints its receipts.
struct receipt_options {
    int nameWidth = 50;  // bytes of the printed text the fee kind's name is padded to
    // The owner is read from the fleet table chedui_cheliang rather than from the vehicle register.
    bool ownerFromFleet = false;
    // The reminders in force attached to the receipt follow the fee lines, numbered, under a heading.
    bool reminders = false;
};

// Fills `dw` with receipt `fapiaohao` under the title `title` (the report title goes before it).
void receipt_fill(vt::DataWindow* dw, long fapiaohao, const std::string& title,
                  const receipt_options& options = {});

// An amount as the receipt prints it: plain digits, with two decimals only when there are cents.
std::string receipt_amount(const vt::Decimal& amount);
