// settlement_slip: the owner's settlement slip of an accident case (d_jiesuan_print), filled for the
// settlement window and for the reprint window alike. A fill first clears every text and the item row;
// only a settled, valid case fills it again, so a slip never shows another case's texts. The amount is
// the stored compensation, printed in whole yuan on the item line and the total line alike, with its
// cents only where it has some.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"

// Empties `slip`: no item row, the value texts empty, the title as designed.
void settlement_slip_clear(vt::DataWindow& slip);

// Fills `slip` with case `caseId`: true when the case is settled and valid. A failed read shows the
// database error report; the slip then stays empty as for a case not found.
bool settlement_slip_fill(vt::DataWindow& slip, long caseId);

// An amount as the slip writes it: plain digits, two decimals only when there are cents ("800",
// "800.50").
std::string settlement_slip_amount(const vt::Decimal& amount);
