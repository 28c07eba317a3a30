#include "u_button.h"

u_button::u_button() {
    setClassName("u_button");
    resize(265, 100);
    setFont("宋体", -9, 400);
    setText("none");
    bindEvent("ue_keyenter", vt::EventId::KeyDown);
    // Enter clicks the button once: the key is taken here.
    on("ue_keyenter", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(0) != vt::KeyEnter) return 0;
        triggerEvent("clicked");
        return 1;
    });
}
