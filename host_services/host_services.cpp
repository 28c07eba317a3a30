// Window lookup, Enter-as-Tab and the current folder.
#include "host_services.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/platform.h"
#include "window/window.h"

namespace vt {

Window* FindWindowA(std::string_view className, std::string_view title) {
    for (Window* w : openWindows()) {
        if (w->title() != title) continue;
        if (!className.empty() && !w->isA(className)) continue;
        return w;
    }
    return nullptr;
}

int BringWindowToTop(Window* w) {
    if (!w) return 0;
    w->bringToFront();
    return 1;
}

int bringFrameToFront() {
    return BringWindowToTop(FindWindowA("", kFrameTitle));
}

void keybd_event(int key, int scan, int flags, int extra) {
    if (key != KeyTab || (flags & 2) != 0) return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // The innermost open window holding the focus: a sheet before its frame.
    Window* target = nullptr;
    for (Window* w : openWindows()) {
        QWidget* top = w->widget();
        if (top && (top == focus || top->isAncestorOf(focus))) {
            if (!target || target->widget()->isAncestorOf(top)) target = w;
        }
    }
    if (target) target->focusNext();
}

int setcurrentdirectory(std::string& path) {
    return QDir::setCurrent(QString::fromStdString(resolvePath(path))) ? 1 : 0;
}

}  // namespace vt
