// w_diglog2_parent: the report dialog frame without a date range, the base of the reports chosen by year:
// the banner, the result grid under it, the query, print and exit buttons with their keys, the row click
// and the resizing of the date-range dialogs. It is never opened by itself.
#pragma once

#include "diglog_frame.h"

class w_diglog2_parent : public diglog_frame {
  public:
    w_diglog2_parent() {
        setClassName("w_diglog2_parent");
        bandFollowsPicture_ = true;
    }
};
