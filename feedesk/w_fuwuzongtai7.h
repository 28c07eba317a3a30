// w_fuwuzongtai7 "服务总台": the service desk over the fleet table's vehicle panel, which shows the
// vehicle's special reminder before its status rows.
#pragma once

#include "w_fuwuzongtai.h"

class w_fuwuzongtai7 : public w_fuwuzongtai {
  public:
    w_fuwuzongtai7();
};
