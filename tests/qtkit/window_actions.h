// What a clerk does to a window in a test: click a button answering the message boxes it raises, and keep
// a picture of the window for looking at it.
#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "window_fixture.h"

namespace vt::test {

// Clicks `button`, answering its message boxes with `answers`; the last box shown, if any.
inline ScriptedDialogService::Shown clickAnswering(ScriptedDialogService& dialogs, Control* button,
                                                   std::initializer_list<int> answers = {1}) {
    for (int a : answers) dialogs.answerMessageBox(a);
    const size_t before = dialogs.shown().size();
    button->triggerEvent("clicked");
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    return dialogs.shown().size() == before ? ScriptedDialogService::Shown{} : dialogs.shown().back();
}

// Keeps a picture of `w` as <name>.png in the folder VANTOREL_SCREENSHOT names (nothing without it).
inline void keepScreenshot(Window& w, const std::string& name) {
    const char* dir = std::getenv("VANTOREL_SCREENSHOT");
    if (!dir || !w.widget()) return;
    drain();
    w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

}  // namespace vt::test
