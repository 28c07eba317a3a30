// w_chezhu_change_dengji "车主异动管理": the owner transfer form. A transfer is stored with the new owner's
// particulars written into the vehicle's register row in the same transaction. Corrections reach the
// register only from the vehicle's latest transfer (latest change time, then the highest number), so an
// old record never overwrites a later owner. Opened on a stored transfer it also prints the sale agreement.
#pragma once

#include <string>

#include "change_form.h"

class w_chezhu_change_dengji : public change_form {
  public:
    vt::CommandButton* cb_2;  // "[F6]打印"
    vt::CommandButton* cb_1;  // "[ESC]放弃"
    vt::DataWindow* dw_print;

    std::string is_车主异动登记编号;

    w_chezhu_change_dengji();

    // The amount in words the agreement prints before its own "元整，": the whole-yuan price written once.
    static std::string agreementWords(const vt::Value& price);
    // Fills the sale agreement of the transfer the form was opened with and shows it in the print preview.
    void wf_print();

  protected:
    Check wf_check(long row, bool add) override;
    long wf_register(long row, bool add) override;

  private:
    // Whether the transfer on `row` is its plate's latest; false when the look-up failed (`failed` set).
    bool latestTransfer(long row, bool& failed) const;
};
