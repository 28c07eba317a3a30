// qiankuan_receipt_fill: fills the printed receipt d_qiankuan_print with a borrowing or back-payment
// document, for the entry window right after its save and for the reprint window. One item line "还欠款"
// with the amount received (the document's amount without its sign, with its cents), the amount in words
// of that same amount, and the vehicle's owner and running arrears as the register holds them now
// ("合计" the arrears plus the amount, "欠款" the arrears). Every fill starts blank: a document that is
// void or not there fills with no item line and no amounts, and an owner not found prints empty.
#pragma once

#include "dwcontrol/datawindow_control.h"

void qiankuan_receipt_fill(vt::DataWindow* dw, long id2);
