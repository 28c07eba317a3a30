#include "w_splash.h"

#include <QCoreApplication>

#include "coreframe_pictures.h"

w_splash::w_splash() {
    setClassName("w_splash");
    // Not modal: the host opens it before any other window and goes on to run the event loop.
    setWindowType(vt::WindowType::Popup);
    setTitleBar(false);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    resize(2089, 1172);
    setCenter(true);
    setBackColor(15780518);
    setIcon("AppIcon!");

    p_face = add<vt::Picture>("p_face", {0, 0, 2089, 1180});
    coreframe_show_picture(p_face, ".\\pic\\splash.jpg");

    on("open", [this](vt::Args&) { setTimer(kShowSeconds); });
    on("timer", [this](vt::Args&) { handOver(); });
    on("clicked", [this](vt::Args&) { handOver(); });
    p_face->on("clicked", [this](vt::Args&) { handOver(); });
}

// Closes the splash, then opens the log-in window. Runs once: a click or tick that comes while the
// splash is already closing does nothing. The log-in window opens behind the running script, after the
// splash has gone, so that a modal log-in window never runs its loop inside the splash's own event.
void w_splash::handOver() {
    if (!isOpen()) return;
    vt::Close(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { vt::Open("w_login"); }, Qt::QueuedConnection);
}
