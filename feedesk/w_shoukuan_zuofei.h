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

#include "list_frame.h"

class w_shoukuan_zuofei : public list_frame {
  public:
    w_shoukuan_zuofei();

    vt::RadioButton* rb_1;
    vt::RadioButton* rb_2;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_fapiaohao;
    vt::CommandButton* cb_1;  // void
    vt::CommandButton* cb_2;  // restore

    // Voids (restore = false) or restores the voucher of the number typed.
    void wf_zuofei(bool restore);
    // Lists the receipts of one void state: 0 in force, 1 void.
    void wf_list(int state);

  protected:
    bool wf_delete_allowed(long row) override;
    bool wf_delete_row(long row) override;
};
