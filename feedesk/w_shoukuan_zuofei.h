// w_shoukuan_zuofei: "收款凭证作废", the voiding of collection vouchers. A voucher is what one receipt number
// holds: its receipt row (fapiaomingxi), its collection lines (shoukuan) and, when it left an amount
// owing, its arrears rows (qiankuanmingxi) with that amount in the vehicle's 欠费总数.
//
// A member of the list frame over the receipts of one void state (rb_1 in force, rb_2 void). Void (cb_1)
// and restore (cb_2) act on the number typed into sle_fapiaohao: the receipt row, the collection lines of
// ordinary fees (fixed periodic fee lines keep their flag) and, when something was owing, the arrears rows
// change their void flag and the amount owing leaves or rejoins 欠费总数, all in one unit of work; the
// success message follows the commit, a failure rolls everything back. Both end on the list in force.
// The delete (cb_查询) purges a void voucher for good: its void arrears rows and void collection lines and
// its receipt row, in one unit of work; a voucher in force is refused. The filter (cb_3), print and export
// are the frame's.
#pragma once

#include "number_void_frame.h"

class w_shoukuan_zuofei : public number_void_frame {
  public:
    w_shoukuan_zuofei();

    vt::SingleLineEdit* sle_fapiaohao;  // the number box

  protected:
    int wf_void(const std::string& number, bool restore) override;
    money_result wf_delete_row(long row) override;
};
