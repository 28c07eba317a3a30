// us_rect: a rectangle as callers hand it to the balloon tooltip object, in pixels of the owner's client
// area.
#pragma once

#include <cstdint>

struct us_rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
