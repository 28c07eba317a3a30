// The sheets in an MDI frame (their order, arranging them) and placing a window on the desk: its first
// place, its refit when the desk changes, and the keyboard given to its first control as it opens.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include "window/center.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/keys_held.h"
#include "window/menu.h"
#include "window/window_manager.h"
#include "window/window_object.h"
#include "window/work_space.h"

namespace vt {

// ---------------------------------------------------------------------------------------------------------
// MDI

std::vector<Window*> Window::sheets() const {
    std::vector<Window*> out;
    if (!mdi_) return out;
    // Most recently activated first, as the frame's sheet order runs.
    const auto list = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        for (const auto& w : WindowManager::get().open) {
            if (w->subWindow_ == *it && w->isOpen()) out.push_back(w.get());
        }
    }
    return out;
}

Window* Window::activeSheet() const {
    if (!mdi_) return nullptr;
    QMdiSubWindow* current = mdi_->currentSubWindow();
    for (const auto& w : WindowManager::get().open) {
        if (current && w->subWindow_ == current && w->isOpen()) return w.get();
    }
    return nullptr;
}

Window* Window::firstSheet() const {
    const auto all = sheets();
    return all.empty() ? nullptr : all.front();
}

Window* Window::nextSheet(Window* sheet) const {
    const auto all = sheets();
    auto it = std::find(all.begin(), all.end(), sheet);
    if (it == all.end() || ++it == all.end()) return nullptr;
    return *it;
}

void Window::arrangeSheets(ArrangeSheets how) {
    if (!mdi_) return;
    switch (how) {
        case ArrangeSheets::Cascade:
            mdi_->cascadeSubWindows();
            break;
        case ArrangeSheets::Tile:
        case ArrangeSheets::TileHorizontal:
            mdi_->tileSubWindows();
            break;
        case ArrangeSheets::Layer:
            for (Window* s : sheets()) s->setWindowState(WindowState::Maximized);
            break;
        case ArrangeSheets::Icons:
            for (Window* s : sheets()) s->setWindowState(WindowState::Minimized);
            break;
    }
}

// While the program's frame is open, a window of its own opens inside the frame's work area on the
// screen (below the frame's menu and toolbar, above its status bar): centred on it unless it placed
// itself inside. One larger than that area gets the area's size and its work space scrolls; one that
// scrolls only up and down (or only sideways) is the scroll bar wider (or higher) where the area has room.
void WindowManager::placeOnDesk(Window* w, std::optional<QMargins> decorationGiven) {
    if (w->subWindow_ || w->mdi_ || w->type_ == WindowType::Child || !w->top_->isWindow()) return;
    const Window* frame = nullptr;
    for (const Window* o : openWindows()) {
        if (o != w && o->mdi_ && o->top_ && o->top_->isVisible() && !o->top_->isMinimized()) {
            frame = o;
            break;
        }
    }
    QScreen* screen = frame ? frame->top_->screen() : nullptr;
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    QRect area = available;
    const QRect work(frame->workspace_->mapToGlobal(QPoint(0, 0)), frame->workspace_->size());
    if (const QRect inside = work.intersected(available); inside.width() > 0 && inside.height() > 0)
        area = inside;
    // The window manager's frame around a window, as it draws it around the program's frame until the
    // window's own frame is known.
    const QRect outer = frame->top_->frameGeometry();
    const QRect inner = frame->top_->geometry();
    const QMargins decoration =
        decorationGiven.value_or(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                          outer.right() - inner.right(), outer.bottom() - inner.bottom()));
    const int extraW = decoration.left() + decoration.right();
    const int extraH = decoration.top() + decoration.bottom();
    // Its size as designed: placed again once framed, one whose work space scrolls already is bounded
    // afresh from the whole work space.
    QSize size = w->top_->size();
    if (w->scrolled_ && w->top_->centralWidget())
        size += w->workspace_->size() - w->top_->centralWidget()->size();
    const bool tooHigh = size.height() + extraH > area.height();
    const bool tooWide = size.width() + extraW > area.width();
    if (tooHigh || tooWide) {
        WorkSpace::scroll(w, area.height() - extraH);
        // The bar of one way takes its breadth from the other: where the area has that room the window
        // grows by the bar, so that it scrolls only the way it must and no bar covers its edge.
        const int bar = w->top_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w->top_);
        if (tooHigh && !tooWide) size.rwidth() += bar;
        if (tooWide && !tooHigh) size.rheight() += bar;
        size = size.boundedTo(QSize(area.width() - extraW, area.height() - extraH));
        w->top_->setMinimumSize(0, 0);
        if (w->resizable_) {
            w->top_->resize(size);
        } else {
            w->top_->setFixedSize(size);
        }
    }
    const int outerW = size.width() + extraW;
    const int outerH = size.height() + extraH;
    // One that placed itself inside the work area stays where it is.
    const QPoint at = w->top_->pos();
    if (!area.contains(QRect(at, QSize(outerW, outerH))))
        w->top_->move(area.x() + (area.width() - outerW) / 2, area.y() + (area.height() - outerH) / 2);
}

// The window manager frames a window after it is shown, and not always as it frames the program's frame
// (a handle at the bottom of a window that can be resized): once the window's own frame is known, the
// window is placed again with it. Checked for three seconds after the window is shown (a busy desktop frames
// late).
void WindowManager::refitOnDesk(Window* w) {
    if (w->subWindow_ || w->mdi_ || w->type_ == WindowType::Child || !w->top_->isWindow()) return;
    QPointer<QMainWindow> top = w->top_.data();
    Ref<Window> alive(w);
    auto tries = std::make_shared<int>(0);
    auto check = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = check;
    *check = [top, alive, tries, self] {
        if (!top || !alive.isValid() || !alive->isOpen() || !top->isVisible()) return;
        const QRect outer = top->frameGeometry();
        const QRect inner = top->geometry();
        if (outer != inner) {
            placeOnDesk(alive.get(),
                        QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom()));
            return;
        }
        if (++*tries >= 60) return;
        if (auto again = self.lock()) QTimer::singleShot(50, top, [again] { (*again)(); });
    };
    QTimer::singleShot(0, top, [check] { (*check)(); });
}

namespace {

bool regaining = false;  // the keyboard is given again to a window activated without it

// A window of its own that the window manager activates while nothing of it holds the keyboard (the focus
// it was given before it was active lost on the way, as on a busy desktop) gives the keyboard to the
// control that last had it, else to its first control: what the clerk types then lands in it.
void regainKeyboardWhenActivated(Window* w) {
    QWidget* top = w->widget();
    if (!top || !top->isWindow()) return;
    Ref<Window> alive(w);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, top, [top, alive](QWindow* now) {
        if (!now || now != top->windowHandle()) return;
        // After the toolkit has handed the window's own focus back, which follows the signal.
        QTimer::singleShot(0, top, [top, alive] {
            if (!alive.isValid() || !alive->isOpen() || QApplication::activeWindow() != top) return;
            if (QWidget* f = QApplication::focusWidget(); f && (f == top || top->isAncestorOf(f))) return;
            QWidget* last = top->focusWidget();
            if (last && top->isAncestorOf(last) && last->isVisible() && last->isEnabled())
                last->setFocus(Qt::ActiveWindowFocusReason);
            else {
                regaining = true;
                WindowManager::focusFirstControl(alive.get());
                regaining = false;
            }
        });
    });
}

}  // namespace

// The keyboard starts where the clerk types first: on the first control of the window's Tab chain (the
// chain runs in tab order) that takes input, else on the first control that takes input and a click
// reaches, or, in a window with nothing to type into, on the first control that can take the keyboard,
// unless the open script put the focus on a control already. A window whose buttons are created before
// its fields thus still opens in its first field.
void WindowManager::focusFirstControl(Window* w, bool chosen) {
    QWidget* top = w->top_;
    if (!regaining) regainKeyboardWhenActivated(w);
    QWidget* f = top->focusWidget();
    if (chosen && f && f != w->workspace_.data() && top->isAncestorOf(f)) return;
    QWidget* first = nullptr;
    for (QWidget* c = top->nextInFocusChain(); c && c != top; c = c->nextInFocusChain()) {
        if (!top->isAncestorOf(c) || c->focusProxy()) continue;
        if (!(c->focusPolicy() & Qt::TabFocus) || !c->isEnabled() || !c->isVisibleTo(top)) continue;
        if (const Control* control = Control::controlOf(c); control && control->takesInput()) {
            first = c;
            break;
        }
        if (!first) first = c;
    }
    // Where no Tab stop takes input, the clerk still types first into a list or a field that only a click
    // reaches (one left out of the Tab chain), rather than onto a button.
    const Control* firstControl = first ? Control::controlOf(first) : nullptr;
    if (!firstControl || !firstControl->takesInput()) {
        for (QWidget* c = top->nextInFocusChain(); c && c != top; c = c->nextInFocusChain()) {
            if (!top->isAncestorOf(c) || c->focusProxy()) continue;
            if (!(c->focusPolicy() & Qt::ClickFocus) || !c->isEnabled() || !c->isVisibleTo(top)) continue;
            if (const Control* control = Control::controlOf(c); control && control->takesInput()) {
                c->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    if (first) first->setFocus(Qt::TabFocusReason);
}

}  // namespace vt
