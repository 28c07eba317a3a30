// Keeps a picture of a window when VANTOREL_SCREENSHOT names a folder (see docs/testing.md): the file is
// <folder>/<name>.png.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <string>

#include "window/window.h"

inline void keepScreenshot(vt::Window& w, const std::string& name) {
    const QByteArray folder = qgetenv("VANTOREL_SCREENSHOT");
    if (folder.isEmpty()) return;
    w.widget()->grab().toImage().save(QString::fromLocal8Bit(folder) + "/" + QString::fromStdString(name) +
                                      ".png");
}
