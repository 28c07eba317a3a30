// of_tixing_jidujian: writes one reminder line "<kind>于<date>过期" for a receipt per second-level
// maintenance check of the receipt's vehicle that expires in the calendar month of ld_shijian. Returns the
// last line written, or "".
#pragma once

#include <string>

#include "value/value.h"

std::string of_tixing_jidujian(long ll_fapiaohao, const vt::Date& ld_shijian);
