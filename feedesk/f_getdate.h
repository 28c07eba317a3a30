// f_getdate: the value of a date-time picker as text: "yyyy/mm/dd", or "hh:mm:ss" for a time picker
// (style 0x46000009); "[NONE]" when the picker holds no value; "" for a null picker or a style that is not
// exactly one of the six the pickers of the system are placed with. Reads no clock.
#pragma once

#include <string>

class uo_comctl_datetime;

std::string f_getdate(const uo_comctl_datetime* auodatetime);
