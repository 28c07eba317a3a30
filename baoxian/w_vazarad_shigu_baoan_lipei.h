// w_vazarad_shigu_baoan_lipei "领保险公司理赔凭条": the submitted cases whose insurer has not yet stated
// its compensation. The clerk enters the amount claimed and the compensation of the insurer's claim
// voucher, neither negative; entering the compensation stamps the pickers' moment. A compensation above 0
// moves the case on to the compensation stage, 0 keeps it here.
#pragma once

#include "accident_marks_window.h"

class w_vazarad_shigu_baoan_lipei : public accident_marks_window {
  public:
    w_vazarad_shigu_baoan_lipei();
};
