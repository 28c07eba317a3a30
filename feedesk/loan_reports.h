// The owner loan reports, members of the list frame read once at open, display-only: every loan with what
// was lent, repaid and is still unpaid (w_chezhu_qiankuan_huankuan_case_list "借款还款汇总表"), and every
// instalment of every plan with its repayment state (w_chezhu_qiankuan_huankuan_plan_list "借款还款明细表").
// Both list all rows whatever their void flag; the query narrows the rows read, print and export are the
// frame's.
#pragma once

#include "list_frame.h"

const list_frame_settings& w_chezhu_qiankuan_huankuan_case_list();
const list_frame_settings& w_chezhu_qiankuan_huankuan_plan_list();
