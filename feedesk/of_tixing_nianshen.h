// of_tixing_nianshen: for a December date, writes one reminder line "<kind>于<year>年12月底过期" for a
// receipt per annual inspection of the receipt's vehicle recorded for that year. Any other month writes
// nothing.
#pragma once

#include "value/value.h"

void of_tixing_nianshen(long ll_fapiaohao, const vt::Date& ld_shijian);
