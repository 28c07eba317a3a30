// f_failure_box: the one message of an action that failed: the window's own text and, on the lines beneath
// it, the reason the database gave (its meaning in Chinese, the engine's own words under the details), any
// password in it masked. An empty reason shows the text alone.
//
// failure_report_hold: held across a save, it keeps back the data windows' own error boxes of the
// transaction, so that a failure is told once, by the window's own text with its reason; what it kept is
// dropped when it goes.
#pragma once

#include <string>

#include "sql/transaction.h"
#include "window/dialogs.h"

void f_failure_box(const std::string& title, const std::string& text, const std::string& reason,
                   vt::MsgIcon icon = vt::MsgIcon::Information);

class failure_report_hold {
  public:
    explicit failure_report_hold(vt::Transaction& tx) : tx_(tx) { tx_.holdReports(); }
    ~failure_report_hold() { tx_.endReportHold(false); }
    failure_report_hold(const failure_report_hold&) = delete;
    failure_report_hold& operator=(const failure_report_hold&) = delete;

  private:
    vt::Transaction& tx_;
};
