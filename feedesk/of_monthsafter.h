// of_monthsafter: whole calendar months from ad_start to ad_end, negative when ad_end lies earlier. A month
// is complete once the later date's day of month reaches the earlier one's (31 Jan to 29 Feb is 0). Null
// when either date is null.
#pragma once

#include <optional>

#include "value/value.h"

std::optional<long> of_monthsafter(std::optional<vt::Date> ad_start, std::optional<vt::Date> ad_end);
