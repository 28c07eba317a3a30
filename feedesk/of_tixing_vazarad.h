// of_tixing_vazarad: writes one reminder line for a receipt per insurance policy of the receipt's vehicle
// that expires in the calendar month of ld_shijian. Returns the last line written, or "".
#pragma once

#include <string>

#include "value/value.h"

std::string of_tixing_vazarad(long ll_fapiaohao, const vt::Date& ld_shijian);
