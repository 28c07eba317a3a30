// w_car_vazarad_erbao_search "二保失效提前预警查询": the live maintenance records of one kind whose validity
// ends in one half of a month, with the vehicle's archive number, plate, owner and phone. The insurance
// expiry warning over the maintenance records; the kind is chosen and compared by its id. The year box
// holds a four-digit year and the month box a month from 1 to 12: a text that is neither goes back to the
// value the box held before, so every query has a real half month.
#pragma once

#include <string>

#include "w_car_vazarad_baojing_search.h"

class w_car_vazarad_erbao_search : public w_car_vazarad_baojing_search {
  public:
    w_car_vazarad_erbao_search();

    vt::DataWindow* dw_jidujianleixing;

  protected:
    void beforeQuery() override;
    void narrow() override;

  private:
    void keepValid(vt::SingleLineEdit* box, long min, long max, std::string& last);
    std::string lastYear_, lastMonth_;
};
