// frame_colours: the colours the windows share by name, as the 4GL's long colour values (blue * 65536 +
// green * 256 + red).
#pragma once

inline constexpr long kNavy = 8388608;  // RGB(0,0,128): the search labels and the receipt heads
