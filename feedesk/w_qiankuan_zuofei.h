// w_qiankuan_zuofei "补交欠款作废": voids and restores the borrowing and back-payment documents by their
// number (qiankuan_zuofei: the flag and the vehicle's 欠费总数 move together) and purges void ones. Ends
// every void or restore on the documents in force with rb_1 checked. The purge removes exactly the void
// row shown and never touches 欠费总数, which its void corrected already.
#pragma once

#include "number_void_frame.h"

class w_qiankuan_zuofei : public number_void_frame {
  public:
    w_qiankuan_zuofei();

    vt::SingleLineEdit* sle_danjuhao;  // the number box

  protected:
    int wf_void(const std::string& number, bool restore) override;
};
