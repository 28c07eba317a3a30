// f_window_center: moves an open window to the middle of the whole screen, keeping its size.
#pragma once

namespace vt {
class Window;
}

// Moves `as_window` so that it is centred on the whole screen (not the work area): half the free width and
// height on each side, truncated toward zero; an axis on which the window is as large as the screen or
// larger gets 1. Returns 1 when the window was moved; -1 when it is no open window or the screen size
// cannot be read. The window is not touched in those cases.
int f_window_center(vt::Window* as_window);
