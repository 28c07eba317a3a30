// The stacking of windows on the desk: which window comes to the front, and with it the keyboard.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "window/window_object.h"

namespace vt {

void Window::bringToFront() {
    if (subWindow_ && frame_.isValid() && frame_->mdi_) {
        frame_->mdi_->setActiveSubWindow(static_cast<QMdiSubWindow*>(subWindow_.data()));
        frame_->bringToFront();
        return;
    }
    QWidget* w = top_;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace vt
