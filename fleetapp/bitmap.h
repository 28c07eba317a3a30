// bitmap: the platform's BITMAP record with its declared types: the two 16-bit words held as longs and
// the bits as a byte block. No class of the system uses it.
#pragma once

#include <cstdint>

#include "value/value.h"

struct bitmap {
    int32_t bmtype = 0;
    int32_t bmwidth = 0;
    int32_t bmheight = 0;
    int32_t bmwidthbytes = 0;
    int32_t bmplanes = 0;
    int32_t bmbitspixel = 0;
    vt::Blob bmbits;
};
