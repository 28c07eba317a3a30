// w_shigu_dengjilipei "车辆理赔录入": the claim form. Opened with "" it records one claim payment after
// another, each under a proposed claim number; opened with a plate (from the claim list) it edits every
// claim of that plate and previews their stored sheets ("[F6]打印", shown only then; F6 itself is not
// bound). The vehicle picker w_find_cp_accecs_lipei writes the picked vehicle into the current row.
#pragma once

#include "numbered_form.h"

class w_shigu_dengjilipei : public numbered_form {
  public:
    vt::CommandButton* cb_1;  // print
    vt::DataWindow* dw_print;

    w_shigu_dengjilipei();

    static constexpr const char* kAddCaption = "事故理赔登记录入";
    static constexpr const char* kModifyCaption = "事故理赔登记修改";

  protected:
    void wf_opened(bool addMode) override;
    void wf_saved() override;

  private:
    void wf_print();
};
