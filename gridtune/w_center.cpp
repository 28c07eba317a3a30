#include "w_center.h"

w_center::w_center() {
    setClassName("w_center");
    setWindowType(vt::WindowType::Response);
    resize(1202, 744);
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    setBackColor(67108864);

    // A descendant's own open script runs after this one, so it finds the window centred and set up.
    on("open", [this](vt::Args&) {
        wf_center();
        triggerEvent("ue_postopen");
    });
    on("key", [this](vt::Args& a) {
        if (a.toLong(0) == vt::KeyEscape) vt::Close(this);
    });
}

int w_center::wf_center() {
    return vt::centerWindow(this, vt::CenterArea::Screen, 0.5, 0.5, vt::CenterClamp::OversizeAtOne);
}

int w_center::wf_help(vt::Object*, std::string_view, unsigned long) {
    return -1;
}
