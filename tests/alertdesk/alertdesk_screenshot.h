// Keeps a picture of a window of these tests in the folder VANTOREL_SCREENSHOT names, when it names one.
#pragma once

#include <QWidget>

#include <cstdlib>
#include <string>

#include "window/window.h"
#include "window_fixture.h"

inline void alertdesk_screenshot(vt::Window& w) {
    const char* dir = std::getenv("VANTOREL_SCREENSHOT");
    if (!dir || !w.widget()) return;
    vt::test::drain();
    w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
}
