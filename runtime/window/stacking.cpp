// The stacking of windows on the desk: which window comes to the front, and with it the keyboard. A sheet
// brought to the front comes out from under the frame's pop-ups: they float above the frame and every
// sheet in it (the window manager keeps a pop-up above the window it belongs to, and minimizes it only
// with the frame), so those standing over the sheet step aside for it: they are hidden, still open with
// all they hold, and the frame's window list or their own menu item brings them back to the front, as
// does the close of the sheet they stepped aside for.
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "window/window_manager.h"
#include "window/window_object.h"

namespace vt {

namespace {

// Set on the top widget of a pop-up that stepped aside for a sheet.
constexpr const char* kAside = "vtSteppedAside";

// Each pop-up standing aside and the sheet it stepped aside for.
struct Aside {
    Ref<Window> popup;
    Ref<Window> sheet;
};
std::vector<Aside>& steppedAsideFor() {
    static std::vector<Aside> aside;
    return aside;
}

// The window manager takes the keyboard from a pop-up it unmaps some time after it was hidden, and then
// gives it to whichever window it chooses, or none: the frame is activated again until it has the
// keyboard with the sheet in front, for two seconds at most.
void activateOnceAside(Window* frame, Window* sheet) {
    Ref<Window> f(frame), s(sheet);
    auto tries = std::make_shared<int>(0);
    auto again = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = again;
    *again = [f, s, tries, self] {
        if (!f.isValid() || !s.isValid() || !f->isOpen() || !s->isOpen() || f->widget() == nullptr) return;
        if (QApplication::activeWindow() == f->widget() && f->activeSheet() == s.get()) return;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
        s->bringToFront();
        if (++*tries >= 40) return;
        if (auto next = self.lock()) QTimer::singleShot(50, f->widget(), [next] { (*next)(); });
    };
    QTimer::singleShot(50, frame->widget(), [again] { (*again)(); });
}

}  // namespace

bool Window::steppedAside() const {
    return top_ && top_->property(kAside).toBool();
}

// The sheet that a pop-up stepped aside for comes to the front once more, or closes: once its close has
// run its course the pop-up comes back in front, with the keyboard, as it stood before the sheet came;
// unless the frame goes too, which closes its pop-ups next.
void WindowManager::bringBackAsideFor(Window* sheet) {
    std::vector<Ref<Window>> back;
    std::erase_if(steppedAsideFor(), [&](const Aside& a) {
        if (!a.popup.isValid() || !a.sheet.isValid() || !a.popup->steppedAside()) return true;
        if (a.sheet.get() != sheet) return false;
        back.push_back(a.popup);
        return true;
    });
    if (back.empty()) return;
    Ref<Window> frame(sheet->frame_.get());
    QTimer::singleShot(0, qApp, [back, frame] {
        if (!frame.isValid() || !frame->isOpen() || frame->closing_) return;
        for (const Ref<Window>& o : back)
            if (o.isValid() && o->isOpen() && !o->closing_ && o->steppedAside()) o->bringToFront();
    });
}

void Window::bringToFront() {
    if (subWindow_ && frame_.isValid() && frame_->mdi_) {
        frame_->mdi_->setActiveSubWindow(static_cast<QMdiSubWindow*>(subWindow_.data()));
        const QRect onScreen(subWindow_->mapToGlobal(QPoint(0, 0)), subWindow_->size());
        bool madeWay = false;
        for (Window* o : openWindows()) {
            if (o->type_ != WindowType::Popup || o->owner_.get() != frame_.get() || !o->isOpen()) continue;
            QWidget* top = o->top_;
            if (!top || !top->isWindow() || !top->isVisible() || top->isMinimized()) continue;
            if (!top->frameGeometry().intersects(onScreen)) continue;
            top->setProperty(kAside, true);
            std::erase_if(steppedAsideFor(), [o](const Aside& a) { return a.popup.get() == o; });
            steppedAsideFor().push_back({Ref<Window>(o), Ref<Window>(this)});
            top->hide();
            madeWay = true;
        }
        frame_->bringToFront();
        if (madeWay) activateOnceAside(frame_.get(), this);
        return;
    }
    QWidget* w = top_;
    if (w->property(kAside).toBool()) {
        w->setProperty(kAside, QVariant());
        w->show();
    }
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}

}  // namespace vt
