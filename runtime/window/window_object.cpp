// Windows on Qt: building the Qt window for each window kind, the open/close sequence with the message
// object, the one-instance rule, and key routing at window level. The manager's state is in
// window_manager.h, the sheets and the placing on the desk in sheets.cpp, the work space's scrolling in
// work_space.cpp, bringing a window to the front in stacking.cpp, the keys held while one opens in
// keys_held.cpp.
#include "window/window_object.h"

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
#include "window/work_space.h"

namespace vt {

// Qt's events of the window's own widgets: close requests, size, activation, keys and mouse on the work
// space. Keys that a control received are routed by the control's bridge; this one only sees keys pressed
// while no control has the focus.
class WindowBridge : public QObject {
  public:
    WindowBridge(Window* w, QObject* parent)
        : QObject(parent), window_(w), top_(w->top_.data()), workspace_(w->workspace_.data()) {}

    // Deletes the bridges that `holder` owns, so that the events Qt sends while widgets are destroyed no
    // longer reach the window.
    static void dropAll(QObject* holder) {
        if (!holder) return;
        const QObjectList children = holder->children();
        for (QObject* child : children) delete dynamic_cast<WindowBridge*>(child);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        Window* w = window_;
        const bool onTop = watched == top_;
        switch (e->type()) {
            case QEvent::Close:
                if (onTop && !w->closing_ && w->open_) {
                    // A response window closed by its close box answers as its cancel button does:
                    // nothing (a close event of its own may still answer).
                    if (w->type_ == WindowType::Response) message().clear();
                    if (WindowManager::close(w) != 1) {
                        e->ignore();
                        return true;
                    }
                }
                break;
            case QEvent::Resize:
                if (watched == workspace_ && w->open_ && !w->closing_) w->raiseResize();
                if (onTop && w->open_) {
                    w->rect_.width = pixelsToUnitsX(w->top_->width());
                    w->rect_.height = pixelsToUnitsY(w->top_->height());
                }
                break;
            case QEvent::Move:
                if (onTop && w->open_ && w->top_->isWindow()) {
                    w->rect_.x = pixelsToUnitsX(w->top_->x());
                    w->rect_.y = pixelsToUnitsY(w->top_->y());
                }
                break;
            case QEvent::WindowActivate:
                if (onTop && w->isOpen()) w->triggerEvent("activate");
                break;
            case QEvent::WindowDeactivate:
                if (onTop && w->isOpen()) w->triggerEvent("deactivate");
                break;
            case QEvent::KeyPress: {
                QWidget* focus = QApplication::focusWidget();
                if (focus && focus != w->top_.data() && focus != w->workspace_.data()) break;
                // The work space heard it already, or a control it came up from did (the focus it had
                // may have left, to a message box its action showed).
                if (!claimKeyPress(watched, e)) break;
                auto* k = static_cast<QKeyEvent*>(e);
                if (w->routeKey(nullptr, virtualKey(k->key()), keyFlags(k->modifiers()))) return true;
                break;
            }
            case QEvent::MouseButtonPress:
                if (watched == workspace_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                    auto* m = static_cast<QMouseEvent*>(e);
                    w->triggerEvent("clicked",
                                    {keyFlags(m->modifiers()), pixelsToUnitsX(m->position().toPoint().x()),
                                     pixelsToUnitsY(m->position().toPoint().y())});
                }
                break;
            case QEvent::MouseButtonDblClick: {
                // Only on the background: a double-click that a control ignored reaches the work space too.
                auto* m = static_cast<QMouseEvent*>(e);
                const QPoint at = m->position().toPoint();
                if (watched == workspace_ && m->button() == Qt::LeftButton && !w->workspace_->childAt(at)) {
                    w->triggerEvent("doubleclicked", {keyFlags(m->modifiers()), pixelsToUnitsX(at.x()),
                                                      pixelsToUnitsY(at.y())});
                }
                break;
            }
            case QEvent::MouseMove:
                if (watched == workspace_) {
                    auto* m = static_cast<QMouseEvent*>(e);
                    w->triggerEvent("mousemove",
                                    {keyFlags(m->modifiers()), pixelsToUnitsX(m->position().toPoint().x()),
                                     pixelsToUnitsY(m->position().toPoint().y())});
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    Window* window_;
    // The window's own widgets, compared by address only: a widget that is being destroyed is no
    // longer one of its derived types.
    const QObject* top_;
    const QObject* workspace_;
};

// The frame's menu bar while a drop-down of it is open over a pop-up. The drop-down opens with the pop-up
// still the active window (the frame is not brought to the front): the drop-down takes the keys while
// it is open, and once it closes they are the pop-up's again, where they were. Esc from the drop-down
// leaves the bar lit and waiting for keys, as on the active frame; here no key reaches the frame, so once
// no drop-down of the bar is open any more the bar is let go (a focus-out is what ends that wait) and
// the frame keeps the keyboard place it had for its next activation.
class LentMenuBar : public QObject {
  public:
    LentMenuBar(QMenuBar* bar, QWidget* frameFocus) : QObject(bar), bar_(bar), frameFocus_(frameFocus) {
        for (QAction* title : bar->actions()) {
            if (QMenu* m = title->menu())
                QObject::connect(m, &QMenu::aboutToHide, this,
                                 [this] { QTimer::singleShot(0, this, [this] { letGoOnceClosed(); }); });
        }
    }

  private:
    void letGoOnceClosed() {
        if (!bar_) return;
        for (QAction* title : bar_->actions()) {
            if (title->menu() && title->menu()->isVisible()) return;  // it moved on to another title
        }
        QWidget* frame = bar_->window();
        if (frame != QApplication::activeWindow()) {
            if (bar_->activeAction() || bar_->hasFocus() || frame->focusWidget() == bar_) {
                QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
                QCoreApplication::sendEvent(bar_, &out);
            }
            if (frame->focusWidget() == bar_) bar_->clearFocus();
            if (frameFocus_ && frameFocus_ != bar_ && frame->focusWidget() != frameFocus_)
                frameFocus_->setFocus(Qt::OtherFocusReason);
        }
        deleteLater();
    }

    QPointer<QMenuBar> bar_;
    QPointer<QWidget> frameFocus_;
};

void WindowManager::lendMenu(QMenuBar* bar, QAction* title) {
    for (QObject* c : bar->children()) delete dynamic_cast<LentMenuBar*>(c);
    new LentMenuBar(bar, bar->window()->focusWidget());
    bar->setActiveAction(title);
    // The first item lit, as the frame's own Alt+letter lights it: Enter chooses it.
    if (QMenu* m = title->menu(); m && m->isVisible()) {
        for (QAction* item : m->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                m->setActiveAction(item);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------

Window::Window() : Object("window") {
    startKeyTracking();
    setAltLetterTaker(&WindowManager::openOwnersMenu);
    top_ = new QMainWindow;
    top_->setAttribute(Qt::WA_DeleteOnClose, false);
    workspace_ = new QWidget;
    workspace_->setMouseTracking(true);
    // A click where no control is leaves the keyboard where it was: the work space never takes it.
    workspace_->setFocusPolicy(Qt::NoFocus);
    top_->setCentralWidget(workspace_);
    auto* bridge = new WindowBridge(this, top_);
    top_->installEventFilter(bridge);
    workspace_->installEventFilter(bridge);
    setBackColor(backColor_);
    top_->resize(unitsToPixelsX(rect_.width), unitsToPixelsY(rect_.height));
}

Window::~Window() {
    // Qt hides the sheets while the frame goes: nothing may call back into this half-destroyed window.
    QObject::disconnect(mdiConnection_);
    WindowBridge::dropAll(subWindow_.data());
    WindowBridge::dropAll(top_.data());
    destroyControls();
    menu_.reset();
    if (subWindow_) {
        delete subWindow_.data();
    } else {
        delete top_.data();
    }
}

QWidget* Window::area() const {
    return workspace_;
}

std::string Window::title() const {
    return title_;
}

void Window::setTitle(std::string_view t) {
    title_ = std::string(t);
    top_->setWindowTitle(QString::fromStdString(title_));
}

int Window::x() const {
    return rect_.x;
}
int Window::y() const {
    return rect_.y;
}
int Window::width() const {
    return rect_.width;
}
int Window::height() const {
    return rect_.height;
}

void Window::move(int x, int y) {
    rect_.x = x;
    rect_.y = y;
    QWidget* w = subWindow_ ? subWindow_.data() : top_.data();
    w->move(unitsToPixelsX(x), unitsToPixelsY(y));
}

void Window::resize(int width, int height) {
    rect_.width = width;
    rect_.height = height;
    const QSize s(unitsToPixelsX(width), unitsToPixelsY(height));
    if (subWindow_) {
        subWindow_->resize(s);
    } else if (!resizable_) {
        top_->setFixedSize(s);
    } else {
        top_->resize(s);
    }
}

int Window::workspaceWidth() const {
    if (top_->layout()) top_->layout()->activate();
    return pixelsToUnitsX(workspace_->width());
}

int Window::workspaceHeight() const {
    if (top_->layout()) top_->layout()->activate();
    return pixelsToUnitsY(workspace_->height());
}

int Window::workspaceX() const {
    return pixelsToUnitsX(workspace_->mapTo(top_, QPoint(0, 0)).x());
}
int Window::workspaceY() const {
    return pixelsToUnitsY(workspace_->mapTo(top_, QPoint(0, 0)).y());
}

void Window::setVisible(bool v) {
    visible_ = v;
    if (!open_ || closing_) return;
    QWidget* w = subWindow_ ? subWindow_.data() : top_.data();
    w->setVisible(v);
}

bool Window::enabled() const {
    return top_->isEnabled();
}
void Window::setEnabled(bool e) {
    top_->setEnabled(e);
}

void Window::setTitleBar(bool t) {
    titleBar_ = t;
    applyFlags();
}
void Window::setControlMenu(bool c) {
    controlMenu_ = c;
    applyFlags();
}
void Window::setMinBox(bool b) {
    minBox_ = b;
    applyFlags();
}
void Window::setMaxBox(bool b) {
    maxBox_ = b;
    applyFlags();
}
void Window::setResizable(bool r) {
    resizable_ = r;
    if (!r) {
        top_->setFixedSize(unitsToPixelsX(rect_.width), unitsToPixelsY(rect_.height));
    } else {
        top_->setMinimumSize(0, 0);
        top_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}
void Window::setBorder(bool b) {
    border_ = b;
    applyFlags();
}

// The window flags for the kind and the title-bar settings. Only windows of their own (not children or
// sheets) carry flags; a change on a shown window re-shows it, as Qt requires.
void Window::applyFlags() {
    if (!open_ || type_ == WindowType::Child || subWindow_) return;
    // A pop-up with an owner is the owner's transient window, as a dialog is: the window manager keeps it
    // above its owner, whichever of the two is clicked.
    const bool transient =
        type_ == WindowType::Response || (type_ == WindowType::Popup && top_->parentWidget());
    Qt::WindowFlags f = transient ? Qt::Dialog : Qt::Window;
    f |= Qt::CustomizeWindowHint;
    // A window whose work space scrolls shows its title, so the clerk sees which window it is and can
    // move it, whatever its definition says.
    const bool titled = titleBar_ || scrolled_;
    if (titled) f |= Qt::WindowTitleHint;
    if (titled && controlMenu_) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A modal dialog is neither minimised nor maximised.
    const bool dialog = type_ == WindowType::Response;
    if (titled && minBox_ && !dialog) f |= Qt::WindowMinimizeButtonHint;
    if (titled && maxBox_ && !dialog) f |= Qt::WindowMaximizeButtonHint;
    // Without a title bar the window manager would still frame the window under the program's name: a
    // window without one (the splash) is shown frameless.
    if (!titled) f |= Qt::FramelessWindowHint;
    const bool wasVisible = top_->isVisible();
    top_->setWindowFlags(f);
    if (wasVisible) top_->show();
}

void Window::setBackColor(long color) {
    backColor_ = color;
    for (QWidget* face : {workspace_.data(), buttonRow_.data()}) {
        if (!face) continue;
        QPalette p = face->palette();
        p.setColor(QPalette::Window, colorFromLong(color));
        face->setPalette(p);
        face->setAutoFillBackground(true);
    }
}

void Window::setIcon(std::string name) {
    icon_ = std::move(name);
    top_->setWindowIcon(iconFromName(icon_));
}

WindowState Window::windowState() const {
    QWidget* w = subWindow_ ? subWindow_.data() : top_.data();
    if (!open_) return initialState_;
    if (w->isMinimized()) return WindowState::Minimized;
    if (w->isMaximized()) return WindowState::Maximized;
    return WindowState::Normal;
}

void Window::setWindowState(WindowState s) {
    initialState_ = s;
    if (!shown_) return;
    QWidget* w = subWindow_ ? subWindow_.data() : top_.data();
    switch (s) {
        case WindowState::Normal:
            w->showNormal();
            break;
        case WindowState::Minimized:
            w->showMinimized();
            break;
        case WindowState::Maximized:
            w->showMaximized();
            break;
    }
}

void Window::setRedraw(bool on) {
    top_->setUpdatesEnabled(on);
    if (on) top_->update();
}

void Window::setMenu(std::unique_ptr<Menu> menu) {
    menu_ = std::move(menu);
    if (menu_) menu_->setParentWindow(this);
    if (frame_.isValid()) {
        if (frame_->activeSheet() == this) frame_->showMenuOf(this);
    } else {
        showMenuOf(nullptr);
    }
}

// An MDI frame lists its open windows at the end of its menu bar's next-to-last drop-down: its sheets and
// the pop-ups shown over it or stepped aside for a sheet, numbered in opening order with the active one
// checked; choosing one brings it to the front. The list is made anew each time the drop-down opens.
static void listSheetsIn(Window* frame, Menu* m) {
    const std::vector<MenuItem*> top = m->displayOrder();
    if (top.size() < 2 || top[top.size() - 2]->items().empty()) return;
    QMenu* dropDown = top[top.size() - 2]->qmenu();
    constexpr const char* kListed = "vtSheetList";
    if (dropDown->property(kListed).isValid()) return;
    dropDown->setProperty(kListed, true);
    Ref<Window> owner(frame);
    QObject::connect(dropDown, &QMenu::aboutToShow, dropDown, [dropDown, owner, kListed] {
        for (QAction* a : dropDown->actions()) {
            if (!a->property(kListed).isValid()) continue;
            dropDown->removeAction(a);
            a->deleteLater();
        }
        Window* f = owner.get();
        if (!f || !f->isOpen()) return;
        const std::vector<Window*> sheets = f->sheets();
        Window* active = f->activeSheet();
        // A pop-up that has the keyboard is the active one instead of the frame's sheet.
        for (Window* w : openWindows())
            if (w != f && w->windowType() == WindowType::Popup && w->widget() &&
                w->widget() == QApplication::activeWindow())
                active = w;
        int n = 0;
        for (Window* w : openWindows()) {
            const bool isSheet = std::find(sheets.begin(), sheets.end(), w) != sheets.end();
            const bool isPopup = w != f && w->windowType() == WindowType::Popup && w->widget() &&
                                 (w->widget()->isVisible() || w->steppedAside());
            if (!isSheet && !isPopup) continue;
            if (n == 0) dropDown->addSeparator()->setProperty(kListed, true);
            QString title = QString::fromStdString(w->title()).replace('&', "&&");
            QAction* a = dropDown->addAction(QString("&%1 %2").arg(++n).arg(title));
            a->setProperty(kListed, true);
            a->setCheckable(true);
            a->setChecked(w == active);
            Ref<Window> sheet(w);
            QObject::connect(a, &QAction::triggered, a, [sheet] {
                if (sheet.isValid() && sheet->isOpen()) sheet->bringToFront();
            });
        }
    });
}

// Shows on this window's menu bar and toolbar the menu of `source` (a sheet) when it has one, else the
// window's own. A response or pop-up window shows its own menu only.
void Window::showMenuOf(Window* source) {
    Menu* m = source && source->menu_ ? source->menu_.get() : menu_.get();
    if (!m) {
        if (top_->menuBar()) top_->menuBar()->clear();
        if (toolbar_) toolbar_->clear();
        return;
    }
    m->fillMenuBar(top_->menuBar());
    if (mdi_) listSheetsIn(this, m);
    if (!m->toolbarItems().empty()) {
        if (!toolbar_) {
            toolbar_ = top_->addToolBar("toolbar");
            toolbar_->setMovable(false);
        }
        m->fillToolBar(toolbar_);
    } else if (toolbar_) {
        toolbar_->clear();
    }
}

void Window::setMicroHelp(std::string_view text) {
    if (type_ == WindowType::MDIHelp) {
        top_->statusBar()->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    } else if (frame_.isValid()) {
        frame_->setMicroHelp(text);
    }
}

std::string Window::microHelp() const {
    if (type_ == WindowType::MDIHelp) return top_->statusBar()->currentMessage().toStdString();
    return frame_.isValid() ? frame_->microHelp() : std::string();
}

void Window::setTimer(double seconds) {
    if (seconds <= 0) {
        if (timer_) timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = new QTimer(top_);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
            if (isOpen()) triggerEvent("timer");
        });
    }
    timer_->start(static_cast<int>(seconds * 1000));
}

Control* Window::focusedControl() const {
    QWidget* f = QApplication::focusWidget();
    // Depth first over every holder: the deepest control whose widget holds the focus.
    Control* found = nullptr;
    std::vector<const Container*> holders{this};
    while (!holders.empty()) {
        const Container* h = holders.back();
        holders.pop_back();
        for (Control* c : h->controls()) {
            if (c->widget() && f && (c->widget() == f || c->widget()->isAncestorOf(f))) found = c;
            if (auto* sub = dynamic_cast<const Container*>(c)) holders.push_back(sub);
            if (auto* tab = dynamic_cast<const Tab*>(c)) {
                for (TabPage* p : tab->pages()) holders.push_back(p);
            }
        }
    }
    return found;
}

void Window::focusNext(bool backward, Control* from) {
    if (!from) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && top_->isAncestorOf(focus)) from = Control::controlOf(focus);
    }
    QWidget* own = from ? from->widget() : nullptr;
    // A control that hands the keyboard to a face of its own (a data window) stands in the chain there.
    QWidget* start = own ? (own->focusProxy() ? own->focusProxy() : own) : QApplication::focusWidget();
    if (!start || !top_->isAncestorOf(start)) start = workspace_;
    QWidget* w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = backward ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == start) return;
        if (!top_->isAncestorOf(w) || w->focusProxy()) continue;
        if (own && own->isAncestorOf(w)) continue;
        // A control's inner widgets (a data window's editor) are no stops of their own: the control is
        // reached through its widget or the face it hands the keyboard to, where its tab order puts it.
        const Control* c = Control::controlOf(w);
        if (c && c->widget() && w != c->widget() && w != c->widget()->focusProxy()) continue;
        // Nor is a control another one of its holder lies over at its centre: the clerk would not see
        // the keyboard there.
        if (c && w == c->widget() && w->parentWidget()) {
            QWidget* over = w->parentWidget()->childAt(w->geometry().center());
            if (over && over != w && !w->isAncestorOf(over)) continue;
        }
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(top_)) {
            Ref<Window> alive(this);
            walkingBackward_ = backward;
            w->setFocus(Qt::TabFocusReason);
            if (alive) walkingBackward_ = false;
            return;
        }
    }
}

int Window::pointerX() const {
    return pixelsToUnitsX(workspace_->mapFromGlobal(QCursor::pos()).x());
}
int Window::pointerY() const {
    return pixelsToUnitsY(workspace_->mapFromGlobal(QCursor::pos()).y());
}

void Window::popMenu(MenuItem* item, int x, int y) {
    if (!item) return;
    if (Menu* m = item->menu()) {
        if (!m->parentWindow()) m->setParentWindow(this);
    }
    item->rebuild();
    item->qmenu()->popup(workspace_->mapToGlobal(QPoint(unitsToPixelsX(x), unitsToPixelsY(y))));
}

namespace {

Control* findButton(const Container* holder, bool wantDefault) {
    for (Control* c : holder->controls()) {
        if ((wantDefault ? c->isDefaultButton() : c->isCancelButton()) && c->enabled() && c->visible())
            return c;
        if (auto* sub = dynamic_cast<const Container*>(c)) {
            if (Control* found = findButton(sub, wantDefault)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// The window's part of a key press: its "key" event while the window or a button has the focus, then
// Enter for the focused button, else the default button or, where the window asks for it, as a Tab, and
// Esc for the cancel button. The key event only hears the key: whatever it answers, the button keeps its
// Tab, Space and Enter and the default and cancel buttons still answer (a key event that closed the
// window ends the key).
bool Window::routeKey(Control* from, int key, int flags) {
    Ref<Window> alive(this);
    if (!from || from->passesKeysToWindow()) {
        triggerEvent("key", {key, flags});
        if (!alive.isValid() || !isOpen()) return true;
    }
    if (key == KeyEnter && from && from->clickedByEnter() && from->enabled()) {
        from->click();
        return true;
    }
    if (key == KeyEnter && !(from && from->ownsEnter())) {
        if (Control* d = findButton(this, true)) {
            d->click();
            return true;
        }
        if (enterMovesFocus_ && from) {
            focusNext(flags & 1);
            return true;
        }
    }
    if (key == KeyEscape) {
        if (Control* c = findButton(this, false)) {
            c->click();
            return true;
        }
    }
    return false;
}

void Window::paintNow() {
    QWidget* shown = subWindow_ ? subWindow_.data() : top_.data();
    if (!shown || !shown->isVisible()) return;
    QElapsedTimer waited;
    waited.start();
    QWindow* handle = shown->window()->windowHandle();
    while (handle && !handle->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    shown->window()->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Window::raiseResize() {
    triggerEvent("resize", {static_cast<int>(windowState()), workspaceWidth(), workspaceHeight()});
}

// Builds the Qt window for the kind once the opener is known: a main window stands alone, a pop-up
// stays above its owner, a response window is a modal dialog, a child lives inside its parent's work
// space, and an MDI frame puts a sheet area over its work space.
void Window::build(Window* parent) {
    QWidget* owner = parent ? parent->top_.data() : nullptr;
    switch (type_) {
        case WindowType::Main:
            top_->setParent(nullptr, Qt::Window);
            break;
        case WindowType::Popup:
            top_->setParent(owner, Qt::Window);
            break;
        case WindowType::Response:
            top_->setParent(owner, Qt::Dialog);
            top_->setWindowModality(Qt::ApplicationModal);
            break;
        case WindowType::Child:
            top_->setParent(parent ? parent->area() : nullptr, parent ? Qt::Widget : Qt::Window);
            break;
        case WindowType::MDI:
        case WindowType::MDIHelp: {
            top_->setParent(nullptr, Qt::Window);
            mdi_ = new QMdiArea(workspace_);
            // A sheet larger than the sheet area scrolls into view.
            mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            auto* layout = new QVBoxLayout(workspace_);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(mdi_);
            mdi_->lower();
            mdiConnection_ =
                QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [this](QMdiSubWindow*) {
                    if (!isOpen()) return;
                    showMenuOf(activeSheet());
                    if (Window* s = activeSheet()) s->triggerEvent("activate");
                });
            // The status line's default text, in the interface's language.
            if (type_ == WindowType::MDIHelp) top_->statusBar()->showMessage("就绪");
            break;
        }
    }
    applyFlags();
    setTitle(title_);
    if (!icon_.empty()) setIcon(icon_);
    move(rect_.x, rect_.y);
    resize(rect_.width, rect_.height);
    if (!resizable_) setResizable(false);
}

// ---------------------------------------------------------------------------------------------------------
// Opening and closing

// Opens a window of a class: resolves second names, applies the one-instance rule, copies the message
// object into the window, builds the Qt window, raises the controls' constructors and the window's open,
// shows it, and for a response window waits in a nested event loop until it closes. A window closed by
// its own open script is never shown.
Window* WindowManager::openWindow(std::string_view className, OpenOptions options, Window* frame) {
    WindowManager& m = get();
    const std::string cls = classes().resolve(className);
    if (cls.empty()) return nullptr;
    // What the clerk types from here on waits for the window, however long the open takes.
    keys_held::Opening opening;
    if (!options.several) {
        if (Window* open = m.findOpen(cls)) {
            // Nothing typed is lost: the open window makes way for a fresh open with the new parameter.
            // Its close script may use the message object, so the parameter is kept aside meanwhile.
            const MessageObject parm = message();
            Ref<Window> old(open);
            // The windows that follow it served the record it held: they close first.
            if (!m.retargets(open) || m.closeOpenedFrom(open) != 1 || close(open, false) != 1) {
                if (old.isValid() && old->isOpen()) {
                    old->bringToFront();
                    keys_held::shown(old.get());
                }
                return old.get();
            }
            message() = parm;
            if (Window* again = m.findOpen(cls)) return again;
        }
    }
    std::unique_ptr<Object> object = classes().create(cls);
    auto* raw = dynamic_cast<Window*>(object.get());
    if (!raw) return nullptr;
    object.release();
    std::unique_ptr<Window> owned(raw);
    Window* w = raw;
    w->registeredClass_ = cls;
    w->openMessage_ = message();

    // The definition decides the kind: a pop-up or response window asked for as a sheet opens in its own
    // kind, belonging to the frame.
    if (frame && (w->type_ == WindowType::Popup || w->type_ == WindowType::Response)) {
        options.parent = frame;
        frame = nullptr;
    }
    Window* parent = frame ? frame : (options.parent ? options.parent : m.activeWindow());
    w->opener_ = parent;
    if (frame) {
        w->frame_ = frame;
        w->parentWindow_ = frame;
        if (w->type_ == WindowType::MDI || w->type_ == WindowType::MDIHelp) w->type_ = WindowType::Main;
        w->top_->setParent(nullptr);
        w->subWindow_ = frame->mdi_->addSubWindow(w->top_);
        w->subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        w->subWindow_->resize(unitsToPixelsX(w->rect_.width), unitsToPixelsY(w->rect_.height));
        w->subWindow_->setWindowTitle(QString::fromStdString(w->title_));
        w->subWindow_->installEventFilter(new WindowBridge(w, w->subWindow_));
    } else {
        if (w->type_ != WindowType::Main && w->type_ != WindowType::MDI && w->type_ != WindowType::MDIHelp) {
            w->parentWindow_ = parent;
            w->owner_ = w->type_ == WindowType::Popup ? popupOwner(parent) : parent;
        }
        w->build(w->owner_.get());
    }
    m.open.push_back(std::move(owned));
    w->open_ = true;
    // The title bar and its boxes as the definition gives them, before the window is first shown.
    w->applyFlags();
    if (w->menu_) w->menu_->setParentWindow(w);

    Ref<Window> alive(w);
    w->constructControls();
    if (!alive.isValid() || !w->isOpen()) return w;
    if (w->center_) window_center(w);
    w->triggerEvent("open");
    if (!alive.isValid() || !w->isOpen()) return w;

    if (w->visible_) {
        QWidget* given = w->top_->focusWidget();
        const bool chosen = given && given != w->workspace_.data();
        WindowManager::placeOnDesk(w);
        QWidget* shown = w->subWindow_ ? w->subWindow_.data() : w->top_.data();
        switch (w->initialState_) {
            case WindowState::Maximized:
                shown->showMaximized();
                break;
            case WindowState::Minimized:
                shown->showMinimized();
                break;
            case WindowState::Normal:
                shown->show();
                break;
        }
        w->shown_ = true;
        WindowManager::refitOnDesk(w);
        WindowManager::focusFirstControl(w, chosen);
        if (frame) {
            frame->mdi_->setActiveSubWindow(static_cast<QMdiSubWindow*>(w->subWindow_.data()));
            frame->showMenuOf(w);
            // In front of what else is open, the frame's pop-ups included, with the keyboard.
            w->bringToFront();
        } else {
            w->showMenuOf(nullptr);
            w->top_->activateWindow();
        }
        keys_held::shown(w);
    }
    if (w->type_ == WindowType::Response && !frame && w->isOpen()) {
        opening.done();
        QEventLoop loop;
        w->modalLoop_ = &loop;
        loop.exec();
        // The window has closed: destroy it now, in the opener's script, so nothing refers to it later.
        m.destroyClosed();
        return nullptr;
    }
    return w;
}

// Closes a window: its sheets and owned windows first (any refusal stops the close), then its
// closequery (1 refuses) and close. A frame's own windows are also the main windows opened from it (its
// menu opens the settings forms so): they are asked too, rather than left open behind a closed frame with
// what the clerk typed into them. The window is hidden at once and destroyed after the running script.
int WindowManager::close(Window* w, bool ask) {
    WindowManager& m = get();
    if (!w || !w->open_ || w->closing_ || w->working_) return -1;
    Ref<Window> alive(w);
    for (Window* s : w->sheets()) {
        if (close(s) != 1) return -1;
    }
    std::vector<Ref<Window>> owned;
    for (const auto& o : m.open) {
        if (o->frame_.isValid() || !o->isOpen()) continue;
        const bool ownedKind = o->type_ == WindowType::Popup || o->type_ == WindowType::Child;
        const bool framesMain = w->mdi_ && o->type_ == WindowType::Main && o->opener_.get() == w;
        if ((ownedKind && o->owner_.get() == w) || framesMain) owned.emplace_back(o.get());
    }
    for (const Ref<Window>& o : owned) {
        if (o.isValid() && close(o.get()) != 1) return -1;
    }
    if (!alive.isValid() || w->closing_) return -1;
    if (ask) {
        const Value q = w->triggerEvent("closequery");
        if (!alive.isValid()) return -1;
        // A script of closequery that closed the window itself has closed it already.
        if (w->closing_) return 1;
        if (!q.isNull() && q.toInt64() == 1) {
            // The window that refused to go (the clerk's Cancel to its leave question) is the one the clerk
            // works on next: it gets the keyboard back, also when the close came from its frame's exit and
            // the question's box handed the keyboard to the frame.
            if (w->visible_) w->bringToFront();
            return -1;
        }
    }
    w->closing_ = true;
    w->triggerEvent("close");
    if (!alive.isValid()) return 1;
    w->setTimer(0);
    // A modal window that had the keyboard gives it back to the window that opened it, so that the
    // clerk's next key lands there rather than nowhere.
    const bool handBack = w->type_ == WindowType::Response && !w->subWindow_ &&
                          (QApplication::activeWindow() == w->top_.data() || !QApplication::activeWindow());
    Ref<Window> opener(w->parentWindow_.get());
    if (w->subWindow_) {
        w->subWindow_->hide();
    } else {
        w->top_->hide();
    }
    if (handBack && opener.isValid() && opener->isOpen() && !opener->closing_ && opener->visible_)
        opener->bringToFront();
    if (w->modalLoop_) {
        w->modalLoop_->quit();
        w->modalLoop_ = nullptr;
    }
    Window* frame = w->frame_.get();
    auto it = std::find_if(m.open.begin(), m.open.end(), [w](const auto& p) { return p.get() == w; });
    if (it != m.open.end()) {
        m.closed.push_back(std::move(*it));
        m.open.erase(it);
    }
    if (frame) frame->showMenuOf(frame->activeSheet());
    if (w->subWindow_) bringBackAsideFor(w);
    // The status line of the frame the window belonged to no longer speaks of the menu item that opened
    // it: it shows its default text again.
    Window* holder = frame ? frame : w->owner_.get();
    while (holder && holder->type_ != WindowType::MDIHelp)
        holder = holder->frame_.isValid() ? holder->frame_.get() : holder->owner_.get();
    if (holder && holder->isOpen() && !holder->closing_) holder->top_->statusBar()->showMessage("就绪");
    m.queueDestroy();
    return 1;
}

namespace {

bool holdsInput(const Container& holder) {
    for (const Control* c : holder.controls()) {
        if (c->holdsUserInput()) return true;
        if (const auto* sub = dynamic_cast<const Container*>(c); sub && holdsInput(*sub)) return true;
    }
    return false;
}

}  // namespace

bool Window::holdsUserInput() const {
    return holdsInput(*this);
}

Ref<Window> Open(std::string_view className, OpenOptions options) {
    return WindowManager::openWindow(className, options, nullptr);
}

Ref<Window> OpenWithParm(std::string_view className, const std::string& parm, OpenOptions options) {
    message().clear();
    message().stringParm = parm;
    return Open(className, options);
}

Ref<Window> OpenWithParm(std::string_view className, double parm, OpenOptions options) {
    message().clear();
    message().doubleParm = parm;
    return Open(className, options);
}

Ref<Window> OpenWithParm(std::string_view className, Object* parm, OpenOptions options) {
    message().clear();
    message().powerObjectParm.set(parm);
    return Open(className, options);
}

Ref<Window> OpenSheet(std::string_view className, Window* frame, OpenOptions options) {
    if (!frame || !frame->mdiArea() || !frame->isOpen()) return nullptr;
    return WindowManager::openWindow(className, options, frame);
}

Ref<Window> OpenSheetWithParm(std::string_view className, const std::string& parm, Window* frame,
                              OpenOptions options) {
    message().clear();
    message().stringParm = parm;
    return OpenSheet(className, frame, options);
}

int Close(Window* w) {
    return WindowManager::close(w);
}

WindowWork::WindowWork(Window* w) : window_(w) {
    if (!w || !w->isOpen() || w->working_) return;
    w->working_ = true;
    started_ = true;
}

WindowWork::~WindowWork() {
    if (started_ && window_.isValid()) window_->working_ = false;
}

int closeOpenedFrom(Window* w) {
    return w ? WindowManager::get().closeOpenedFrom(w) : 1;
}

int CloseWithReturn(Window* w, const std::string& result) {
    if (!w || !w->isOpen()) return -1;
    message().clear();
    message().stringParm = result;
    return Close(w);
}

int CloseWithReturn(Window* w, double result) {
    if (!w || !w->isOpen()) return -1;
    message().clear();
    message().doubleParm = result;
    return Close(w);
}

int CloseWithReturn(Window* w, Object* result) {
    if (!w || !w->isOpen()) return -1;
    message().clear();
    message().powerObjectParm.set(result);
    return Close(w);
}

Window* openInstance(std::string_view className) {
    const std::string cls = classes().resolve(className);
    return cls.empty() ? nullptr : WindowManager::get().findOpen(cls);
}

bool isOpen(std::string_view className) {
    return openInstance(className) != nullptr;
}

std::vector<Window*> openWindows() {
    std::vector<Window*> out;
    for (const auto& w : WindowManager::get().open) {
        if (w->isOpen()) out.push_back(w.get());
    }
    return out;
}

void closeAllWindows() {
    WindowManager::closeAll();
}

int closeApplication() {
    for (std::vector<Window*> open = openWindows(); !open.empty(); open = openWindows()) {
        // Closing a frame may close its sheets with it: look again after each close.
        if (Close(open.back()) != 1) return -1;
    }
    return 1;
}

void WindowManager::closeAll() {
    WindowManager& m = get();
    // Sheets and owned windows go before their frames and owners: close in reverse opening order.
    while (!m.open.empty()) {
        std::unique_ptr<Window> w = std::move(m.open.back());
        m.open.pop_back();
        w->closing_ = true;
        w->setTimer(0);
        if (w->modalLoop_) w->modalLoop_->quit();
        m.closed.push_back(std::move(w));
    }
    m.destroyClosed();
}

}  // namespace vt
