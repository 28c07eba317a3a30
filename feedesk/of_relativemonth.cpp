#include "of_relativemonth.h"

std::optional<vt::Date> of_relativemonth(std::optional<vt::Date> ad_source, std::optional<int16_t> al_month) {
    if (!ad_source || !al_month) return std::nullopt;
    return ad_source->addMonths(*al_month);
}
