// w_vazarad_shigu_baoan_peifu "领保险公司赔付金": the cases whose compensation is known and not yet
// received from the insurer. The clerk ticks the cases paid (a tick stamps the pickers' moment, taking it
// back keeps the stamp) and saves; the saved cases wait for the settlement with the owner.
#pragma once

#include "accident_marks_window.h"

class w_vazarad_shigu_baoan_peifu : public accident_marks_window {
  public:
    w_vazarad_shigu_baoan_peifu();
};
