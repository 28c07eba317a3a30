// Long work on the interface's thread, shown as such: a busy scope puts up the busy cursor at once and,
// when the work lasts, the program's progress window, and keeps the screen painted while the work runs.
//
//   {
//       vt::BusyScope busy("正在导出数据,请稍候...");
//       for (...) { ...; vt::BusyScope::tick(); }   // a long loop ticks now and then
//   }                                               // the cursor and the window go
//
// The progress window is the program's own (the host installs it with setBusyWindow); without one only
// the cursor shows. A scope opens it at its first tick after the delay (setBusyDelay, 400 ms by default),
// so work that ends at once never flashes a window; `showNow` opens it at the start, for one long call
// that cannot tick (a backup). tick() lets the screen paint (no input is taken meanwhile), at most every
// 100 ms, so a loop may call it for every row. Work that knows how far it is tells it with progress(),
// which the window shows under its text with a bar. Scopes nest: the outermost one owns the cursor and
// window.
#pragma once

#include <functional>
#include <string>

namespace vt {

class BusyScope {
  public:
    explicit BusyScope(std::string text, bool showNow = false);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Keeps the screen painted and opens the progress window once the work has lasted; does nothing
    // outside a scope.
    static void tick();
    // Shows in the progress window what the work does now and how far it is, `permille` of 1000 (negative:
    // no end known, a bar that moves by itself; thousandths, so that work of minutes moves its bar every
    // fraction of a second), at most every 100 ms, then lets the screen paint as tick() does. Inside a
    // scope it opens the scope's window first; outside one it shows in the progress window a caller opened
    // itself, which keeps its text.
    static void progress(const std::string& doing, int permille);
    // Whether a scope is open.
    static bool active();
};

// The program's progress window: `open` shows it with a text, `close` takes it away, `progress` shows in
// it what the work does and how far (BusyScope::progress; `text` empty: the window keeps its own).
struct BusyWindow {
    std::function<void(const std::string& text)> open;
    std::function<void()> close;
    std::function<void(const std::string& text, const std::string& doing, int permille)> progress;
};
void setBusyWindow(BusyWindow window);
// How long work runs before its scope opens the progress window, in milliseconds.
void setBusyDelay(int milliseconds);

}  // namespace vt
