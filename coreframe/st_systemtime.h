// st_systemtime: a date and time laid out like the platform's SYSTEMTIME record (eight 16-bit fields in
// this order), for handing to a date and time call by reference.
#pragma once

#include <cstdint>

struct st_systemtime {
    int16_t iyear;
    int16_t imonth;      // 1 to 12
    int16_t idayofweek;  // 0 = Sunday
    int16_t iday;
    int16_t ihour;
    int16_t iminute;
    int16_t isecond;
    int16_t imilliseconds;
};

static_assert(sizeof(st_systemtime) == 16, "st_systemtime must keep the SYSTEMTIME layout");
