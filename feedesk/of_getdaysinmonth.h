// of_getdaysinmonth: the number of days (28 to 31) of the month in which ad_date lies; null for null.
#pragma once

#include <cstdint>
#include <optional>

#include "value/value.h"

std::optional<int16_t> of_getdaysinmonth(std::optional<vt::Date> ad_date);
