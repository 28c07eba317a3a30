/*
 * Turns away a null or closed window with -1 and leaves the arithmetic to vt::centerWindow.
 */
#include "f_window_center.h"

#include "window/window.h"

int f_window_center(vt::Window* as_window) {
    if (!as_window || !as_window->isOpen()) return -1;
    return vt::centerWindow(as_window, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::OversizeAtOne);
}
