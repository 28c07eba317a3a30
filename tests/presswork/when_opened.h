// A watcher for a window that a button click opens.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

#include "window_fixture.h"

namespace vt::test {

// Runs `act` on the window `className` once it is open, as `whenOpen` does, and fails the test when it
// never opens. A click as the clerk makes it runs the queued events before it presses (the window is
// made active first), so a watcher of the next queued events alone would look before the click opened
// the window; this one looks at every pass of the event loop until the window is there.
template <class W>
void whenOpened(const char* className, std::function<void(W&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, className, act = std::move(act), passes = 0]() mutable {
                         if (!openInstance<W>(className) && ++passes < 1000) return;
                         poll->stop();
                         poll->deleteLater();
                         whenOpen<W>(className, std::move(act));
                     });
    poll->start(0);
}

}  // namespace vt::test
