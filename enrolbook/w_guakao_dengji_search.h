// w_guakao_dengji_search "挂靠登记查询": the register's look-up list. Besides what every registration list
// does, it opens the current vehicle's card in the card viewer. It writes nothing.
#pragma once

#include "registration_list.h"

class w_guakao_dengji_search : public registration_list {
  public:
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;

    w_guakao_dengji_search();
};
