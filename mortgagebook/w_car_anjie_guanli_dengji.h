// w_car_anjie_guanli_dengji "车辆按揭登记录入": the mortgage registration form. Opened with "" it registers
// one mortgage after another, each under a proposed number; opened from the registration list with a
// plate it edits every registration of that plate. The bank comes from the mortgage banks' code table.
#pragma once

#include "numbered_form.h"

class w_car_anjie_guanli_dengji : public numbered_form {
  public:
    w_car_anjie_guanli_dengji();

    static constexpr const char* kAddCaption = "车辆按揭录入";
    static constexpr const char* kModifyCaption = "车辆按揭登记修改";

  protected:
    void wf_saved() override;
};
