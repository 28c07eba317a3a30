#include "u_button.h"

u_button::u_button() {
    setClassName("u_button");
    resize(265, 100);
    setFont("宋体", -9, 400);
    setText("none");
    bindEvent("ue_keyenter", vt::EventId::KeyDown);
    on("ue_keyenter", [this](vt::Args& a) {
        if (a.toLong(0) == vt::KeyEnter) triggerEvent("clicked");
    });
}
