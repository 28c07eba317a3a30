// The clerk's screen the window tests run on: the office's 1366x768 unless VANTOREL_SCREEN_SIZE names
// another ("1920x1080"). The offscreen platform's one screen and the desktop kit's X server take this size;
// the suite runs the checks of what the clerk sees once more at each larger screen of
// VANTOREL_LARGER_SCREENS (cmake/VantorelTargets.cmake).
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QtGlobal>

namespace vt::test {

inline constexpr QSize kOfficeScreen{1366, 768};

inline QSize screenSize() {
    const QByteArray named = qgetenv("VANTOREL_SCREEN_SIZE").trimmed();
    if (named.isEmpty()) return kOfficeScreen;
    const QList<QByteArray> parts = named.split('x');
    bool wide = false, high = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
    // A size misspelt would run the checks at the office's screen and pass for the one asked.
    if (!wide || !high || size.width() < 640 || size.height() < 480)
        qFatal("VANTOREL_SCREEN_SIZE=%s is no screen size (like 1920x1080)", named.constData());
    return size;
}

// Whether the run is at the office's screen, where the checks that need a form taller than the screen
// find one.
inline bool atTheOfficeScreen() {
    return screenSize() == kOfficeScreen;
}

}  // namespace vt::test
