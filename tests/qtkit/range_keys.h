// The clerk's hands on a report's date range: a section list (ddlb_section), the first and the last day
// (uo_start, uo_end) and the times of day (em_1, em_2).
#pragma once

#include <string>

#include "clerk_keys.h"

namespace vt::test {

// Keys a custom range into `range` as the clerk does: "自定义" picked from the section list, then the days
// ("2026-03-01") and the times of day ("08:30:00") typed into their boxes as digits.
template <class DateRange>
void typeRange(DateRange& range, const std::string& start, const std::string& startTime,
               const std::string& end, const std::string& endTime) {
    pickFrom(range.ddlb_section, "自定义");
    typeIntoPicker(range.uo_start, digitsOf(start));
    typeIntoPicker(range.uo_end, digitsOf(end));
    typeIntoPicker(range.em_1, digitsOf(startTime));
    typeIntoPicker(range.em_2, digitsOf(endTime));
}

}  // namespace vt::test
