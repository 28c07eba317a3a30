#include "f_window_center.h"

#include <QGuiApplication>
#include <QScreen>

#include "window/window.h"

f_window_center_point f_window_center_target(int screenWidth, int screenHeight, int width, int height) {
    f_window_center_point p;
    if (width < screenWidth) p.x = static_cast<int>(screenWidth / 2.0 - width / 2.0);
    if (height < screenHeight) p.y = static_cast<int>(screenHeight / 2.0 - height / 2.0);
    return p;
}

int f_window_center(vt::Window* as_window) {
    if (!as_window || !as_window->isOpen()) return -1;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return -1;
    const QRect display = screen->geometry();
    const int screenHeight = vt::pixelsToUnitsY(display.height());
    const int screenWidth = vt::pixelsToUnitsX(display.width());
    if (screenHeight < 1 || screenWidth < 1) return -1;
    const f_window_center_point p =
        f_window_center_target(screenWidth, screenHeight, as_window->width(), as_window->height());
    // The window's move gives no result (null), which counts as success.
    as_window->move(p.x, p.y);
    return 1;
}
