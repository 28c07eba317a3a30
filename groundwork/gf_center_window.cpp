/*
 * Probes for a measurable screen first and hands the outcome to debug_assert, so the window moves
 * only when one was found.
 */
#include "gf_center_window.h"

#include "debug_assert.h"
#include "window/window.h"

void gf_center_window(vt::Window* aw_window) {
    if (!aw_window) return;
    const bool measured = vt::centerReference(aw_window, vt::CenterArea::Screen).has_value();
    debug_assert(vt::Value(measured), "Can't get Environment!");
    if (measured) vt::centerWindow(aw_window, vt::CenterArea::Screen, 0.5, 0.54, vt::CenterClamp::None);
}
