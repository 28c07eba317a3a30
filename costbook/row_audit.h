// row_audit: the audit and un-audit buttons of the lists that audit single rows (fee lines, cash book
// records), each one committed unit of work on sqlca with its message after the outcome.
//
// Audit stamps the row: flag "1", the server's time (a clock that cannot be read fails the audit) and the
// operator gs_yhmc; un-audit writes flag "0", an empty auditor and no time. Either shows its failure when
// the row was not written, and on success reads the list again (the filter in force stays).
#pragma once

#include "list_frame.h"

struct row_audit_target {
    const char* table;         // the audited table
    const char* flagColumn;    // its audit flag; 审核人 and 审核时间 are the stamps
    const char* idColumn;      // dw_1's column holding the row's id
    const char* noRowAudit;    // the audit's refusal without a current row
    const char* noRowUnaudit;  // the un-audit's
};

void row_audit(list_frame& list, const row_audit_target& target);
void row_unaudit(list_frame& list, const row_audit_target& target);
