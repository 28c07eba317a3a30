// The kit of the tests that open windows: running the queued events, a scripted dialog service whose
// unexpected dialogs fail the test, and a fixture that starts each test with an empty class registry and
// message object and ends it with every window closed and every queued dialog answer used.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

namespace vt::test {

// Runs the queued events (posted events, deferred window destruction).
inline void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Closes `w` as a test's clean-up: the leave question of a window with a close request of its own is
// answered No when it is asked, so what the test typed is discarded; a window whose close request asks
// nothing (what it holds is saved, or nothing it holds counts) closes as ever.
inline int closeDiscarding(Window* w) {
    auto* scripted = dynamic_cast<ScriptedDialogService*>(&dialogs());
    if (!w || !scripted || !w->hasScript("closequery")) return Close(w);
    const size_t pending = scripted->pendingAnswers();
    scripted->answerMessageBox(2);
    const int closed = Close(w);
    if (scripted->pendingAnswers() == pending + 1) scripted->withdrawLastAnswer();
    return closed;
}

// Closes `w`, which a failed test left open, whatever its close request answers, so that a modal wait for
// it returns and the tests after it run: the dialog answers still queued, meant for boxes the test never
// reached, are taken back (a failure names how many); the leave question is answered No; a window that
// still refuses to go, and every window opened after it, is closed without its close request.
inline void closeLeftOpen(Window* w) {
    if (!w || !w->isOpen()) return;
    Ref<Window> alive(w);
    if (auto* scripted = dynamic_cast<ScriptedDialogService*>(&dialogs())) {
        if (const size_t stale = scripted->pendingAnswers(); stale > 0) {
            ADD_FAILURE() << stale << " queued dialog answers were never asked for when " << w->className()
                          << " was left open";
            while (scripted->pendingAnswers() > 0) scripted->withdrawLastAnswer();
        }
    }
    closeDiscarding(w);
    if (!alive || !alive->isOpen()) return;
    const std::vector<Window*> open = openWindows();
    for (auto it = std::find(open.begin(), open.end(), w); it != open.end(); ++it)
        (*it)->on(
            "closequery", [](Args&) { return Value(0); }, ScriptMode::Override);
    Close(w);
    if (alive && alive->isOpen()) ADD_FAILURE() << w->className() << " cannot be closed";
}

// Runs `act` on the open window of class W once its opener waits in the modal loop; `act` ends by closing
// it (a window left open is closed and fails the test, so that the opener's call returns).
template <class W>
void whenOpen(const char* className, std::function<void(W&)> act) {
    QTimer::singleShot(0, [className, act] {
        auto* w = openInstance<W>(className);
        if (!w) {
            ADD_FAILURE() << className << " is not open";
            return;
        }
        Ref<W> alive(w);
        act(*w);
        if (alive && alive->isOpen()) {
            ADD_FAILURE() << className << " was left open";
            closeLeftOpen(alive.get());
        }
    });
}

// Installs a scripted dialog service that fails the test on every dialog it holds no answer for.
inline ScriptedDialogService& scriptDialogs() {
    auto scripted = std::make_unique<ScriptedDialogService>(
        [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; });
    ScriptedDialogService& dialogs = *scripted;
    setDialogService(std::move(scripted));
    return dialogs;
}

// Whether the window is still there and open. A window closed by a key or a click is destroyed once the
// events queued meanwhile run (a click's drain, or sooner): hold it by a Ref before the action and ask this
// after it, never the window itself.
inline bool stillOpen(const Ref<Window>& w) {
    return w.isValid() && w->isOpen();
}

// The last dialog `dialogs` showed. When none was shown the test fails there, saying so, and the answer is an
// empty box, so that a test whose window never showed the box it expects fails with that reason and goes
// on to its next check rather than reading past the end of the list.
inline const ScriptedDialogService::Shown& lastShown(
    const ScriptedDialogService& dialogs,
    const std::source_location where = std::source_location::current()) {
    static const ScriptedDialogService::Shown none{ScriptedDialogService::Kind::MessageBox, "", ""};
    if (!dialogs.shown().empty()) return dialogs.shown().back();
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no dialog was shown";
    return none;
}

// Answers every dialog of a window opened without a script for it, as a sweep over many windows needs:
// the first button of a message box, cancel for everything else.
class AnswerEveryDialog : public DialogService {
  public:
    int messageBox(const std::string&, const std::string&, MsgIcon, MsgButtons, int) override { return 1; }
    int fileOpen(FileRequest&) override { return 0; }
    int fileSave(FileRequest&) override { return 0; }
    int chooseFolder(const std::string&, std::string&) override { return 0; }
    int printSetup(std::string&, std::string*) override { return 0; }
    int chooseColor(long&) override { return 0; }
    int retrievalArguments(std::vector<RetrievalArgument>&) override { return 0; }
};

// Fails the test when an answer queued on `dialogs` was never asked for; removes the service.
inline void endDialogs(const ScriptedDialogService& dialogs) {
    EXPECT_EQ(dialogs.pendingAnswers(), 0u) << "a queued dialog answer was never used";
    setDialogService(nullptr);
}

class WindowFixture : public testing::Test {
  protected:
    void SetUp() override {
        classes().clear();
        structures().clear();
        message().clear();
        dialogs_ = &scriptDialogs();
        // Nothing a test opens reaches the desktop's programs (a test checks openings with its own opener).
        setUrlOpener([](const std::string&) { return true; });
    }
    void TearDown() override {
        closeAllWindows();
        drain();
        setUrlOpener(nullptr);
        endDialogs(*dialogs_);
        resetKeyState();
    }
    ScriptedDialogService* dialogs_ = nullptr;
};

// Whether a data window of `w` shows `text` in one of its cells: a vehicle card once it is loaded.
inline bool gridShows(const Window& w, const std::string& text) {
    for (Control* c : w.controls()) {
        auto* dw = dynamic_cast<DataWindow*>(c);
        if (!dw) continue;
        for (long r = 1; r <= dw->rowCount(); ++r)
            for (int col = 1; col <= dw->model().columnCount(); ++col) {
                const Value v = dw->getItem(r, col);
                if (!v.isNull() && v.toString() == text) return true;
            }
    }
    return false;
}

}  // namespace vt::test
