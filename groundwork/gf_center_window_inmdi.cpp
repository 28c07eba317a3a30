/*
 * Passes fixed fractions straight to vt::centerWindow, without checks of its own.
 */
#include "gf_center_window_inmdi.h"

#include "window/window.h"

void gf_center_window_inmdi(vt::Window* aw_window) {
    vt::centerWindow(aw_window, vt::CenterArea::ParentWorkspace, 0.5, 0.34, vt::CenterClamp::None);
}
