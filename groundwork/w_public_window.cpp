#include "w_public_window.h"

w_public_window::w_public_window() {
    setClassName("w_public_window");
    move(823, 364);
    resize(2016, 1212);
    setTitle("Untitled");
    on("open", [this](vt::Args&) {
        of_setresize(true);
        inv_resize->of_setminsize(1200, 1200);
    });
    // The size passed on is the work space read now, not the event's figures.
    on("resize", [this](vt::Args& a) {
        if (inv_resize)
            inv_resize->pfc_resize(static_cast<unsigned long>(a.toLong(0)), workspaceWidth(),
                                   workspaceHeight());
    });
    on("close", [this](vt::Args&) { of_setresize(false); });
}

int w_public_window::of_setresize(const vt::Value& ab_switch) {
    return vt::switchResizeService(
        inv_resize, ab_switch.isNull() ? std::nullopt : std::optional<bool>(ab_switch.toBool()),
        workspaceWidth(), workspaceHeight());
}
