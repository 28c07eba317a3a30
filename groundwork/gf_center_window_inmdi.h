// gf_center_window_inmdi: places a sheet horizontally in the middle of its frame's work space and a third
// of the way down (0.34 of the free height above it). A sheet larger than the work space gets a negative
// coordinate; a window without a parent stays where it is.
#pragma once

namespace vt {
class Window;
}

void gf_center_window_inmdi(vt::Window* aw_window);
