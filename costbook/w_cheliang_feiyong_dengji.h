// w_cheliang_feiyong_dengji "业务单据类窗口": fee bills on the bill-entry template. The template's header
// and lines show the fee bill's header form and line grid; a header retrieve that shows no stored bill
// starts a new one, numbered provisionally for the operator's day, with its time and maker, and one empty
// line. The save is the template's (header and lines in one unit of work), with the fee bill's own line
// check; a new bill takes its final number as it is saved and gives it, and its plate, to its lines.
#pragma once

#include "w_operation_bill.h"

class w_cheliang_feiyong_dengji : public w_operation_bill {
  public:
    w_cheliang_feiyong_dengji();

  private:
    void wf_number_new_bill();
    void wf_take_final_number();

    bool saving_ = false;
};
