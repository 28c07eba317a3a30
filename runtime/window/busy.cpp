// The busy scope: the override cursor, the progress window opened through the program's hook once the
// work has lasted, and the screen's paint events run from the work's own ticks. One state for the
// process: scopes only nest on the interface's thread.
#include "window/busy.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>

#include <utility>

namespace vt {
namespace {

struct State {
    int depth = 0;
    std::string text;
    bool windowOpen = false;
    QElapsedTimer started;
    QElapsedTimer lastPaint;
    int delayMs = 400;
    BusyWindow window;
    bool progressShown = false;  // progress() showed something since the outermost scope began
};

State& state() {
    static State s;
    return s;
}

void openWindow() {
    State& s = state();
    if (s.windowOpen || !s.window.open) return;
    s.windowOpen = true;
    s.window.open(s.text);
}

void paint() {
    // Paint and timer events only: a click meanwhile would reach windows in the middle of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    state().lastPaint.restart();
}

}  // namespace

BusyScope::BusyScope(std::string text, bool showNow) {
    State& s = state();
    if (s.depth++ > 0) return;
    s.text = std::move(text);
    s.progressShown = false;
    s.started.start();
    s.lastPaint.start();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (showNow) {
        openWindow();
        paint();
    }
}

BusyScope::~BusyScope() {
    State& s = state();
    if (--s.depth > 0) return;
    if (s.windowOpen) {
        s.windowOpen = false;
        if (s.window.close) s.window.close();
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
}

void BusyScope::tick() {
    State& s = state();
    if (s.depth == 0) return;
    if (!s.windowOpen && s.window.open && s.started.elapsed() >= s.delayMs) {
        openWindow();
        paint();
        return;
    }
    if (s.lastPaint.elapsed() >= 100) paint();
}

void BusyScope::progress(const std::string& doing, int permille) {
    State& s = state();
    if (s.depth > 0 && !s.windowOpen) openWindow();
    // The first word at once, then at most every 100 ms.
    if (s.progressShown && s.lastPaint.isValid() && s.lastPaint.elapsed() < 100) return;
    s.progressShown = true;
    if (s.window.progress) s.window.progress(s.depth > 0 ? s.text : std::string(), doing, permille);
    paint();
}

bool BusyScope::active() {
    return state().depth > 0;
}

void setBusyWindow(BusyWindow window) {
    state().window = std::move(window);
}

void setBusyDelay(int milliseconds) {
    state().delayMs = milliseconds;
}

}  // namespace vt
