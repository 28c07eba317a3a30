// w_guakao_dengji_view "挂靠登记修改": the register's maintenance list. Besides what every registration list
// does, it opens the registration form on the current vehicle, deletes the current vehicle, and hands the
// listed owners' mobile numbers to the group-message window. Vehicles are changed in the form only.
#pragma once

#include "registration_list.h"

class w_guakao_dengji_view : public registration_list {
  public:
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改;
    vt::CommandButton* cb_删除;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_退出;

    w_guakao_dengji_view();

  private:
    void wf_sms();
};
