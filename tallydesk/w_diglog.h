// w_diglog: the frame of the date-range report dialogs: the report dialog frame with the range picker
// uo_1 above the grid.
//
// A report inherits it, sets its title, the banner text and dw_1's data object, and extends open,
// uo_cb_1's clicked (after the base has brought the picker's end time up to now, it reads the range with
// uo_1.getdatetime and retrieves) and uo_cb_3's clicked (printing). The base itself never retrieves and
// prints nothing.
#pragma once

#include "diglog_frame.h"
#include "uo_date_sec.h"

class w_diglog : public diglog_frame {
  public:
    w_diglog();

    uo_date_sec* uo_1;
};
