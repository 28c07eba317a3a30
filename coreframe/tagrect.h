// tagrect: a rectangle in pixels, laid out like the platform's RECT record. It includes its left and top
// edges and excludes its right and bottom edges.
#pragma once

#include <cstdint>

struct tagrect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const tagrect&) const = default;
};
