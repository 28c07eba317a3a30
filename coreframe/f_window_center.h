// f_window_center: moves an open window to the middle of the whole screen, keeping its size.
#pragma once

namespace vt {
class Window;
}

// The top-left corner, in layout units, that centres a window of `width` x `height` on a screen of
// `screenWidth` x `screenHeight` (all layout units). Halves are taken before subtracting and the result
// is truncated toward zero; an axis on which the window is as large as the screen or larger gets 1.
struct f_window_center_point {
    int x = 1;
    int y = 1;
};
f_window_center_point f_window_center_target(int screenWidth, int screenHeight, int width, int height);

// Moves `as_window` so that it is centred on the whole display (not the work area). Returns 1 when the
// window was moved; -1 when it is no open window or the screen size cannot be read or is below one unit.
// The window is not touched in those cases.
int f_window_center(vt::Window* as_window);
