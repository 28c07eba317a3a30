// of_relativemonth: ad_source moved by al_month calendar months (backwards when negative), keeping the day
// of month; a day the target month lacks lands on that month's last day (31 Jan + 1 = 28/29 Feb). Null
// when either argument is null. A move past the calendar's ends stops at 0001-01-01 or 9999-12-31.
#pragma once

#include <cstdint>
#include <optional>

#include "value/value.h"

std::optional<vt::Date> of_relativemonth(std::optional<vt::Date> ad_source, std::optional<long> al_month);
