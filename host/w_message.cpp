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
    st_2 = add<StaticText>("st_2", {60, 200, 1480, 64});
    st_2->setAlignment(StaticText::Align::Center);
    st_2->setVisible(false);
    hpb_1 = add<ProgressBar>("hpb_1", {60, 270, 1480, 56});
    hpb_1->setVisible(false);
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

void showMessageProgress(const std::string& text, const std::string& doing, int permille) {
    auto* m = openInstance<w_message>("w_message");
    if (!m) m = OpenWithParm("w_message", text).as<w_message>();
    if (!m) return;
    if (!text.empty() && m->st_1->text() != text) m->st_1->setText(text);
    m->st_2->setText(doing);
    m->st_2->setVisible(true);
    if (permille < 0) {
        // No end known: a bar that moves by itself.
        m->hpb_1->setRange(0, 0);
    } else {
        m->hpb_1->setRange(0, 1000);
        m->hpb_1->setPosition(permille);
    }
    m->hpb_1->setVisible(true);
    m->paintNow();
}

void closeMessageWindow() {
    if (Window* w = openInstance("w_message")) Close(w);
}

}  // namespace vt
