// gf_center_window: places a window horizontally in the middle of the screen that shows the frame and a
// little below the vertical middle (0.54 of the free height above it). A window larger than the screen
// gets a negative coordinate. Without a screen to measure it says so through debug_assert and leaves the
// window where it is.
#pragma once

namespace vt {
class Window;
}

void gf_center_window(vt::Window* aw_window);
