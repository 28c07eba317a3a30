// receipt_fill: fills the printed receipt layout d_fapiao_print with a stored receipt, for the collection
// voucher form right after its save and for the reprint window. One item line per fee kind of the
// receipt's lines in force: the kind's name padded to 50 bytes of the printed text, the sum padded to 15,
// then the remark of the kind's first line. A receipt that is void, or not there, fills with no item
// line and no amounts, so it can never print as valid.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"

// Fills `dw` with receipt `fapiaohao` under the title `title` (the report title goes before it).
void receipt_fill(vt::DataWindow* dw, long fapiaohao, const std::string& title);

// An amount as the receipt prints it: plain digits, with two decimals only when there are cents.
std::string receipt_amount(const vt::Decimal& amount);
