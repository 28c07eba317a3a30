/*
 * Puts the two dates in order, counts months on the ordered pair and applies the sign last.
 */
#include "of_monthsafter.h"

#include <cstdint>
#include <utility>

std::optional<long> of_monthsafter(std::optional<vt::Date> ad_start, std::optional<vt::Date> ad_end) {
    if (!ad_start || !ad_end) return std::nullopt;
    int16_t li_mult = 1;
    if (*ad_start > *ad_end) {
        std::swap(ad_start, ad_end);
        li_mult = -1;
    }
    auto li_month = static_cast<int16_t>((ad_end->year() - ad_start->year()) * 12);
    li_month = static_cast<int16_t>(li_month + ad_end->month() - ad_start->month());
    // 15 January to 14 March counts 2, less 1 for the unfinished month, so 1; with the arguments
    // exchanged, -1.
    if (ad_end->day() < ad_start->day()) li_month = static_cast<int16_t>(li_month - 1);
    return static_cast<long>(li_month) * li_mult;
}
