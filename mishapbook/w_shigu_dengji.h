// w_shigu_dengji "车辆事故登记管理": the accident form. Opened with "" it registers one accident after
// another, each under a proposed accident number; opened with an accident number (from the accident
// list) it edits that accident and previews its stored sheet ("[F6]打印", shown only then; F6 itself is
// not bound). The vehicle picker w_find_cp_accecs writes the picked vehicle into the current row.
#pragma once

#include "numbered_form.h"

class w_shigu_dengji : public numbered_form {
  public:
    vt::CommandButton* cb_1;  // print
    vt::DataWindow* dw_print;

    w_shigu_dengji();

    static constexpr const char* kAddCaption = "车辆事故登记录入";
    static constexpr const char* kModifyCaption = "车辆事故登记修改";

  protected:
    void wf_opened(bool addMode) override;
    void wf_saved() override;

  private:
    void wf_print();
};
