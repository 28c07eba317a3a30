/*
 * The year matters as well as the month: February 2024 gives 29, February 2023 gives 28.
 */
#include "of_getdaysinmonth.h"

std::optional<int16_t> of_getdaysinmonth(std::optional<vt::Date> ad_date) {
    if (!ad_date) return std::nullopt;
    return static_cast<int16_t>(vt::Date::daysInMonth(ad_date->year(), ad_date->month()));
}
