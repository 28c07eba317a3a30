/*
 * Reads gb_debug again at each call, so switching the global takes effect from the next assertion
 * on.
 */
#include "debug_assert.h"

#include "window/window.h"

void debug_assert(const vt::Value& ab_assert, const std::string& as_message) {
    const vt::Value debug = vt::globals().get("gb_debug");
    if (debug.isNull() || ab_assert.isNull()) return;
    if (!debug.toBool() || ab_assert.toBool()) return;
    vt::MessageBox("DEBUG", as_message);
    vt::closeApplication();
}
