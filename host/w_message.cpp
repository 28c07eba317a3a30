#include "w_message.h"

namespace vt {

w_message::w_message() {
    setClassName("w_message");
    setWindowType(WindowType::Popup);
    setTitle("请稍候");
    resize(1600, 360);
    setCenter(true);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    st_1 = add<StaticText>("st_1", {60, 100, 1480, 100});
    st_1->setAlignment(StaticText::Align::Center);
    on("open", [this](Args&) { st_1->setText(openMessage().stringParm); });
}

void openMessageWindow(const std::string& text) {
    // An open window that keeps its old parameter shows the new text all the same.
    auto* m = OpenWithParm("w_message", text).as<w_message>();
    if (!m) return;
    m->st_1->setText(text);
    // The work that follows runs on this thread and paints nothing until it ends: the text is on screen
    // first.
    m->paintNow();
}

void closeMessageWindow() {
    if (Window* w = openInstance("w_message")) Close(w);
}

}  // namespace vt
