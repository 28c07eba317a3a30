// What the sweeps over every window of the main menu share: the controls a window shows, the boxes they
// show answered and kept, and each window opened from its menu item in the program's frame.
#pragma once

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host.h"
#include "m_main.h"
#include "window/window.h"
#include "window_fixture.h"

namespace vt::test {

// The controls of a holder, through its user objects and tab pages.
inline void controlsOf(const vt::Container& holder, std::vector<vt::Control*>& out) {
    for (vt::Control* c : holder.controls()) {
        out.push_back(c);
        if (auto* sub = dynamic_cast<const vt::Container*>(c)) controlsOf(*sub, out);
        if (auto* tab = dynamic_cast<const vt::Tab*>(c))
            for (vt::TabPage* p : tab->pages()) controlsOf(*p, out);
    }
}

// Whether the clerk can reach the control: shown and enabled.
inline bool reachable(const vt::Control* c) {
    return c->widget() && c->widget()->isVisible() && c->widget()->isEnabled();
}

// Answers every dialog as a sweep does, and keeps the title and the text of each message box shown.
class CountingDialogs : public AnswerEveryDialog {
  public:
    int messageBox(const std::string& title, const std::string& text, vt::MsgIcon icon,
                   vt::MsgButtons buttons, int defaultButton) override {
        titles.push_back(title);
        texts.push_back(text);
        return AnswerEveryDialog::messageBox(title, text, icon, buttons, defaultButton);
    }
    std::vector<std::string> titles;
    std::vector<std::string> texts;
};

// Installs `boxes` as the dialog service, opens the program's frame and each window of its main menu from
// its menu item, as the clerk opens it, runs `look` on it (also on one that opens modal) and closes every
// window it left open; answers how many windows were looked at. The frame is closed at the end.
inline int sweepMainMenu(std::unique_ptr<CountingDialogs> boxes,
                         const std::function<void(vt::Window*)>& look) {
    vt::setDialogService(std::move(boxes));
    vt::Ref<vt::Window> frame(vt::Open("w_main").get());
    EXPECT_TRUE(frame.isValid());
    if (!frame.isValid()) return 0;
    vt::test::drain();
    vt::Menu* menu = frame->menu();
    EXPECT_NE(menu, nullptr);
    int swept = 0;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (e.lockFrame || !menu || !menu->item(std::string(e.item))) continue;
        SCOPED_TRACE(std::string(e.item) + " -> " + std::string(e.className));
        const std::string cls(e.className);
        const auto run = [&] {
            vt::Window* w = vt::openInstance(cls);
            if (!w) return;
            vt::Ref<vt::Window> alive(w);
            ++swept;
            look(w);
            if (alive.isValid() && alive->isOpen()) vt::test::closeLeftOpen(w);
        };
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget()) run();
        });
        menu->item(std::string(e.item))->action()->trigger();
        vt::test::drain();
        if (vt::isOpen(cls)) run();
        for (vt::Window* other : vt::openWindows())
            if (other != frame.get()) vt::test::closeLeftOpen(other);
        vt::test::drain();
    }
    vt::test::closeLeftOpen(frame.get());
    return swept;
}

}  // namespace vt::test
