// monthly_accrual: the automatic accrual of the fixed monthly dues.
//
// accrual_due decides from the two sys_parameter rows whether today is a day to accrue: the switch
// zidongkouchugudingfeiyong must be 1 and today must be on or after the day zidongkouchugudingfeiyongriqi
// (a day beyond the month's length meaning its last day).
//
// accrue_month accrues one year and month for every vehicle of chedui_cheliang, in one unit of work: it
// locks the accrual and the receipt series (a second workstation waits, then finds the month done), reads
// the run log and the three next document numbers under the lock, and writes per vehicle one receipt, one
// collection line per live schedule of the year whose month is due and not collected (the due less what
// the schedule shows received), one arrears row and the raise of the vehicle's 欠费总数, then the run-log
// row, for the caller to commit once. A vehicle with no line gets nothing. After a failure the caller's
// rollback leaves no run-log row, so the next call tries again; the unique month of the run log is the last
// guard.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "fixed_plan.h"
#include "money_result.h"
#include "sql/transaction.h"
#include "value/value.h"

enum class accrual_gate {
    NoSwitch,  // no switch row, or it holds -1: the switch message
    Off,       // the switch is not 1
    NoDay,     // the day row is missing or outside 1 to 31: the day message
    NotYet,    // the month's accrual day has not come
    Due,
};

accrual_gate accrual_due(vt::Transaction& tx, const vt::Date& today);

// The data windows a run fills and saves: receipts (d_fapiaomingxi), collection lines
// (d_shoukuan_updata), arrears rows (d_qiankuanmingxi) and the run log (d_cheliang_gudingkoukuan). Rows
// of an earlier run in the same buffers are left as they are.
struct accrual_buffers {
    vt::dw::DataStore& receipts;
    vt::dw::DataStore& lines;
    vt::dw::DataStore& arrears;
    vt::dw::DataStore& log;
};

// What a run wrote.
struct accrual_run {
    long vehicles = 0;  // receipts written
    long lines = 0;     // collection lines written
    vt::Decimal total;  // what was put into arrears
};

// Accrues `month` of `year`; `started` is the server time the run began, written into the run log.
// Answers done with what it wrote; changed when the month was accrued already (nothing written); failed
// (the database's text), the rows it had added to the buffers taken out again.
money_answer<accrual_run> accrue_month(vt::Transaction& tx, const fixed_plan& plan, int year, int month,
                                       const vt::DateTime& started, accrual_buffers& buffers);
