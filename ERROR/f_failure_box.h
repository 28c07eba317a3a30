// f_failure_box: the one message of an action that failed: the window's own text and, on the lines beneath
// it, the reason the database gave (its meaning in Chinese, the engine's own words under the details), any
// password in it masked. An empty reason shows the text alone. A save that tells its failure so holds back
// the data windows' own error boxes meanwhile (vt::ReportHold, sql/report_hold.h), so that it is told once.
#pragma once

#include <string>

#include "sql/transaction.h"
#include "window/dialogs.h"

void f_failure_box(const std::string& title, const std::string& text, const std::string& reason,
                   vt::MsgIcon icon = vt::MsgIcon::Information);
