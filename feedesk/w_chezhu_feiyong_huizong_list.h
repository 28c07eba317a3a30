// w_chezhu_feiyong_huizong_list: "车主缴费汇总查询", the daily collection summary ("收款日报表") of a range
// of days, on the report dialog base. The query lists per fee type the amount collected and the number of
// collection lines in force whose collection day falls in the range, and writes the totals under the grid:
// the new arrears that arose, the arrears repaid in cash and by remittance, and the amount actually
// received (collections - new arrears + cash repayments; remittances are shown, not added). Days are
// compared at 00:00:00, so a collection made later on the end day counts; repayments are compared with
// their full date and time. Amounts keep their cents. The print hands the grid to the print tool.
#pragma once

#include "value/value.h"
#include "w_diglog.h"

class w_chezhu_feiyong_huizong_list : public w_diglog {
  public:
    w_chezhu_feiyong_huizong_list();

    vt::DataWindow* dw_print;  // hidden; nothing reads it
    vt::DateTime w_start;
    vt::DateTime w_end;

    void wf_query();
    void wf_print();
};
