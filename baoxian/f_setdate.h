// f_setdate: puts a date, and optionally a time after one blank, given as text ("yyyy-mm-dd hh:mm:ss",
// "yyyy/mm/dd" or the short date form) into a date-time picker. A date part that is no date stands for
// 1900-01-01, the picker's empty date; a time part that is no time for 00:00:00; a text of a time alone
// sets that time on 1900-01-01. A null text clears the picker. True when the picker took the value.
#pragma once

#include <optional>
#include <string>

class uo_comctl_datetime;

bool f_setdate(uo_comctl_datetime* auodate, std::optional<std::string> ls_date);
