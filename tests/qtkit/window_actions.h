// What a clerk does to a window in a test: click a button answering the message boxes it raises, and keep
// a picture of the window for looking at it.
#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "window_fixture.h"

namespace vt::test {

// Clicks `button`, answering its message boxes with `answers`; the last box shown, if any.
inline ScriptedDialogService::Shown clickAnswering(ScriptedDialogService& dialogs, Control* button,
                                                   std::initializer_list<int> answers = {1}) {
    for (int a : answers) dialogs.answerMessageBox(a);
    const size_t before = dialogs.shown().size();
    clickButton(button);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    return dialogs.shown().size() == before ? ScriptedDialogService::Shown{} : lastShown(dialogs);
}

// The ways out of a form that holds what the clerk typed: each of its leave buttons clicked, Esc in the
// field `focusField` puts the keyboard in (none where Esc is no way out of the form), the close box, and
// `frameExit` when given (the frame's exit, for a window that leaves the frame usable beside it). Every click
// and key runs the queued events after it, so a leave posted by a picture button is asked before the way is
// judged.
inline std::vector<std::pair<std::string, std::function<void()>>> waysOut(
    Window& w, const std::vector<Control*>& leaveButtons, std::function<void()> focusField,
    std::function<void()> frameExit = {}) {
    std::vector<std::pair<std::string, std::function<void()>>> ways;
    for (Control* b : leaveButtons)
        ways.emplace_back(b->name(), [b] {
            clickButton(b);
            drain();
        });
    if (focusField)
        ways.emplace_back("Esc in the field", [focusField = std::move(focusField)] {
            focusField();
            pressEsc();
            drain();
        });
    ways.emplace_back("the close box", [&w] {
        w.widget()->close();
        drain();
    });
    if (frameExit)
        ways.emplace_back("the frame's exit", [frameExit = std::move(frameExit)] {
            frameExit();
            drain();
        });
    return ways;
}

// Takes every way out of `w`, answering Cancel: each asks `question` once and the form stays open.
inline void expectEveryWayAsksAndCancelStays(ScriptedDialogService& dialogs, Window& w,
                                             const std::vector<Control*>& leaveButtons,
                                             const std::function<void()>& focusField,
                                             const std::string& question,
                                             const std::function<void()>& frameExit = {}) {
    for (const auto& [way, leave] : waysOut(w, leaveButtons, focusField, frameExit)) {
        const size_t before = dialogs.shown().size();
        dialogs.answerMessageBox(3);
        leave();
        ASSERT_EQ(dialogs.shown().size(), before + 1) << way << " asked nothing";
        EXPECT_EQ(lastShown(dialogs).text, question) << way;
        ASSERT_TRUE(w.isOpen()) << way << " closed on Cancel";
    }
}

// Reaches the check box `box` as Tab does and presses Space on it, as the clerk ticks or clears it.
inline void tickWithSpace(Control* box) {
    activateWindowOf(box->widget());
    box->widget()->setFocus(Qt::TabFocusReason);
    drain();
    press(Qt::Key_Space);
}

// Keeps a picture of `w` as <name>.png in the folder VANTOREL_SCREENSHOT names (nothing without it).
inline void keepScreenshot(Window& w, const std::string& name) {
    const char* dir = std::getenv("VANTOREL_SCREENSHOT");
    if (!dir || !w.widget()) return;
    drain();
    w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace vt::test
