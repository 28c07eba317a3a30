// w_car_anjie_guanli_huankuan_dengji "车辆按揭还款管理": the mortgage repayment form. Opened with "" it
// records a repayment under a proposed number, dated with the server's clock; opened from the repayment
// list with a plate it edits every repayment of that plate and prints their slips ("[F6]打印", shown only
// then; F6 itself is not bound). The amounts keep their cents.
#pragma once

#include "numbered_form.h"

class w_car_anjie_guanli_huankuan_dengji : public numbered_form {
  public:
    vt::CommandButton* cb_1;  // print
    vt::DataWindow* dw_print;

    w_car_anjie_guanli_huankuan_dengji();

    static constexpr const char* kAddCaption = "按揭还款录入";
    static constexpr const char* kModifyCaption = "按揭还款修改";

  protected:
    std::vector<std::pair<std::string, vt::Value>> wf_prepare(long row) override;
    void wf_opened(bool addMode) override;

  private:
    void wf_print();
};
