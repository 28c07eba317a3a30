// tagrect: a rectangle in pixels, laid out like the platform's RECT record. It includes its left and top
// edges and excludes its right and bottom edges.
#pragma once

#include "window/tooltip.h"

using tagrect = vt::PixelRect;
