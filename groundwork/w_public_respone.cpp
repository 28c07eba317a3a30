#include "w_public_respone.h"

#include "gf_center_window.h"

w_public_respone::w_public_respone() {
    setClassName("w_public_respone");
    setWindowType(vt::WindowType::Response);
    setTitle("Response window ancester");
    setTitleBar(true);
    setControlMenu(true);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    move(649, 272);
    resize(2414, 1612);
    setBackColor(67108864);

    on("open", [this](vt::Args&) {
        gf_center_window(this);
        triggerEvent("ue_setarg", {0, 0});
        triggerEvent("ue_preopen", {0, 0});
    });
    on("ue_preopen", [](vt::Args&) -> vt::Value { return 1; });
}
