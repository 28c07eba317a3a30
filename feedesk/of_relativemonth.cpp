/*
 * Bounds the month count, then leaves the calendar arithmetic to addMonths.
 */
#include "of_relativemonth.h"

#include <algorithm>

std::optional<vt::Date> of_relativemonth(std::optional<vt::Date> ad_source, std::optional<long> al_month) {
    if (!ad_source || !al_month) return std::nullopt;
    constexpr long kCalendar = 10000L * 12;  // further than either end of the calendar
    // The clamp must precede the cast, since a long outside int's range would change value when
    // narrowed.
    return ad_source->addMonths(static_cast<int>(std::clamp(*al_month, -kCalendar, kCalendar)));
}
