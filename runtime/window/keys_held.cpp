// The keys typed while a window opens, held until it has the keyboard (keys_held.h). One holder for the
// program, on while an open is under way or keys wait. It takes the key presses, releases and
// input-method commits that Qt sends to a widget of a window shown when the first open began, and, on
// the X server, the key events for those windows before Qt reads them: Qt drops a key for a window that
// a response window blocks, which the frame is from the moment the voucher shows until the window
// manager gives the voucher the keyboard. Once the window shown last has the keyboard they go to it in
// the order typed: a Qt event is sent to the widget with the keyboard, an X event is sent back to the
// program's active window and read as any key. Keys typed while the held ones are handed over, and
// until those sent back have come back, wait behind them, whichever window they reach (the server
// queues a key sent back behind the keys typed before it got there), so the order stays the clerk's even
// where a handed key runs a script.
//
// Keys the program read from the X server together with the click that opens a window are already on
// their way inside Qt when the open begins, addressed to the window clicked. Qt drops them if a response
// window blocks that window by the time they are delivered. So every X key read is noted until Qt has
// delivered it (or a later key or click, which shows that it is gone), and when a modal window shows
// during an open, the keys noted for the windows that were there are held as X events in their place;
// should Qt still deliver one (the modal window closed first), its delivery is dropped for its held copy.
//
// A window manager that looks at a click before the window does (to raise and focus the window clicked)
// holds the pointer until it lets the click through, and keys typed meanwhile reach the program before
// the click they were typed after. Qt hears a click from the pointing device itself (the input
// extension's device events) as soon as it is made, and from the pointer the window manager holds once it
// is let through: keys read between the two are held, and once the click comes through they are sent back
// to their window, so that they come after it, as typed, and are held as any key typed after the click.
#include "window/keys_held.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "window/object.h"
#include "window/window_object.h"

namespace vt::keys_held {

namespace {

// How long the keys wait for a window that was shown and has not had the keyboard, or for the keys sent
// back to the program to come back.
constexpr int kWaitMs = 3000;

// How many keys read from the X server are noted at most while Qt has not delivered them.
constexpr size_t kMostNoted = 256;

// How long keys typed after a click wait for it at most, should it never come through.
constexpr int kClickWaitMs = 1000;

// The marks on the keys sent back to the program (in a byte the server leaves as sent): a held key
// handed over, a key sent back behind the click it was typed after.
constexpr uint8_t kHandedOver = 0x48;
constexpr uint8_t kAfterTheClick = 0x43;

// The input extension's device event for a press of a pointer's button, as libxcb gives it.
constexpr uint16_t kXIButtonPress = 4;
constexpr size_t kXIDeviceAt = 10, kXISourceAt = 56, kXIEventSize = 58;

// What is held: a Qt event sent to a widget, or a key event of the X server that Qt has not read yet
// (or has read and not delivered: `noted`).
struct Held {
    std::unique_ptr<QEvent> event;
    QByteArray x;  // an xcb_key_press_event_t or xcb_key_release_event_t
    bool noted = false;
};

// A key Qt read from the X server and has not delivered yet.
struct Noted {
    QByteArray x;
    xcb_timestamp_t time;
    xcb_keycode_t code;
    bool press;
    xcb_window_t window;
    bool held = false;  // held in its place: Qt's own delivery is dropped
};

// Whether X time `a` is before `b` (the server's clock wraps).
bool before(xcb_timestamp_t a, xcb_timestamp_t b) {
    return static_cast<int32_t>(a - b) < 0;
}

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

class Holder : public QObject, public QAbstractNativeEventFilter {
  public:
    static Holder& get() {
        static Holder* h = new Holder;  // lives as long as the application's event filters
        return *h;
    }

    void opening() {
        if (!QCoreApplication::instance()) return;
        // The X server's keys are noted from the first open on (the program's first window).
        if (nativeOn_ != qApp) {
            nativeOn_ = qApp;
            noted_.clear();
            early_.clear();
            inputExtension_ = 0;
            if (xcb_connection_t* c = xConnection()) {
                static const char kName[] = "XInputExtension";
                xcb_query_extension_reply_t* r =
                    xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
                if (r && r->present) inputExtension_ = r->major_opcode;
                free(r);
            }
            qApp->installNativeEventFilter(this);
        }
        if (!on_) {
            on_ = true;
            before_.clear();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) before_.emplace_back(top);
            target_ = Ref<Window>();
            watch();
        }
        ++depth_;
        waiting_.stop();
    }

    void shown(Window* w) {
        if (on_) target_ = Ref<Window>(w);
    }

    void opened() {
        if (!on_ || depth_ == 0) return;
        if (--depth_ > 0) return;
        // Looked at from the event loop, never inside the open: a key handed over may close a response
        // window whose own loop has not started yet.
        waiting_.start(kWaitMs);
        QTimer::singleShot(0, this, [this] { handOverWhenArrived(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (e->spontaneous() && delivered(static_cast<QKeyEvent*>(e))) return true;
                break;
            case QEvent::InputMethod:
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                if (e->spontaneous()) clicked(static_cast<QInputEvent*>(e)->timestamp());
                return false;
            case QEvent::Show:
                if (on_ && watched->isWidgetType()) {
                    auto* top = static_cast<QWidget*>(watched);
                    if (top->isWindow() && top->isModal() && !wasThere(top)) holdNoted();
                }
                return false;
            case QEvent::FocusIn:
            case QEvent::WindowActivate:
                if (on_ && depth_ == 0) QTimer::singleShot(0, this, [this] { handOverWhenArrived(); });
                return false;
            default:
                return false;
        }
        if (!on_ || e == sending_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !holdsFor(widget)) return false;
        // What the input method composes shows where it is composed; only its commit is typed.
        if (e->type() == QEvent::InputMethod && static_cast<QInputMethodEvent*>(e)->commitString().isEmpty())
            return false;
        // Once the window has the keyboard and nothing waits, keys go their way and the hold ends.
        if (!waiting() && depth_ == 0 && arrived()) {
            finish();
            return false;
        }
        // A release goes with its press: one whose press went before the hold (the Enter that opened the
        // window) goes where it was meant.
        if (e->type() != QEvent::InputMethod &&
            !pairs(e->type() == QEvent::KeyPress, static_cast<QKeyEvent*>(e)->key()))
            return false;
        held_.push_back({std::unique_ptr<QEvent>(e->clone()), {}});
        return true;
    }

    // The X server's keys, before Qt reads them: Qt drops a key sent to a window that a response window
    // blocks, and the window manager gives the keyboard to a response window some time after it shows,
    // so the keys typed meanwhile reach the blocked frame and would be lost.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = ev->response_type & ~0x80;
        if (kind == XCB_GE_GENERIC) {
            clickNews(static_cast<const uint8_t*>(message));
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(ev);
        const bool sent = ev->response_type & 0x80;
        const uint8_t mark = sent ? k->pad0 : 0;
        // A held key sent back: Qt reads it now, where the keyboard is.
        if (mark == kHandedOver && on_ && resent_ > 0) {
            if (--resent_ == 0) QTimer::singleShot(0, this, [this] { handOver(); });
            return false;
        }
        // A key typed after a click, sent back behind it: the keys typed since follow it.
        if (mark == kAfterTheClick && afterTheClick_ > 0 && --afterTheClick_ == 0 && !clickComing_)
            sendBehindTheClick();
        // A key typed after a click that has not come through, or before the keys sent back behind it.
        if (!sent && (clickComing_ || afterTheClick_ > 0)) {
            early_.emplace_back(reinterpret_cast<const char*>(k), sizeof(xcb_key_press_event_t));
            return true;
        }
        const QByteArray x(reinterpret_cast<const char*>(k), sizeof(xcb_key_press_event_t));
        if (on_ && (waiting() || depth_ > 0 || !arrived()) && (heldWindow(k->event) || gone(k->event)) &&
            pairs(kind == XCB_KEY_PRESS, 0x10000 + k->detail)) {
            held_.push_back({nullptr, x});
            return true;
        }
        // Qt reads it: noted until it is delivered.
        if (sent && mark != kAfterTheClick) return false;
        if (noted_.size() >= kMostNoted) noted_.pop_front();
        noted_.push_back({x, k->time, k->detail, kind == XCB_KEY_PRESS, k->event});
        watch();
        return false;
    }

  private:
    Holder() {
        waiting_.setSingleShot(true);
        // Keys sent back that have not come back by then went with the window they were sent to.
        QObject::connect(&waiting_, &QTimer::timeout, this, [this] {
            resent_ = 0;
            handOver();
        });
        clickWait_.setSingleShot(true);
        QObject::connect(&clickWait_, &QTimer::timeout, this, [this] {
            clickComing_ = false;
            if (afterTheClick_ == 0) sendBehindTheClick();
        });
    }

    // A press of a pointer's button on a window of the program, heard from the device itself (a click
    // made) or from the pointer (the click come through).
    void clickNews(const uint8_t* e) {
        if (!inputExtension_ || e[1] != inputExtension_) return;
        uint16_t type = 0, device = 0, source = 0;
        std::memcpy(&type, e + 8, 2);
        if (type != kXIButtonPress) return;
        static_assert(kXISourceAt + 2 <= kXIEventSize);
        std::memcpy(&device, e + kXIDeviceAt, 2);
        std::memcpy(&source, e + kXISourceAt, 2);
        if (device == source) {
            clickComing_ = true;
            clickWait_.start(kClickWaitMs);
        } else if (clickComing_) {
            clickComing_ = false;
            clickWait_.stop();
            if (afterTheClick_ == 0) sendBehindTheClick();
        }
    }

    // Sends the keys typed after a click back to their window: they come after the click.
    void sendBehindTheClick() {
        xcb_connection_t* c = xConnection();
        if (!c) {
            early_.clear();
            return;
        }
        for (const QByteArray& x : early_) {
            xcb_key_press_event_t k;
            std::memcpy(&k, x.constData(), sizeof k);
            k.response_type &= 0x7f;
            k.pad0 = kAfterTheClick;
            xcb_send_event(c, false, k.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
            ++afterTheClick_;
        }
        early_.clear();
        xcb_flush(c);
    }

    // The application's events are watched while a hold is on or keys read from the X server are noted.
    void watch() {
        if (watching_ == qApp) return;
        watching_ = qApp;
        qApp->installEventFilter(this);
    }
    void unwatchIfIdle() {
        if (on_ || !noted_.empty() || !watching_) return;
        watching_->removeEventFilter(this);
        watching_ = nullptr;
    }

    // Qt delivers a key it read from the X server: it is no longer noted, nor those noted before it
    // (dropped by Qt). Answers whether the delivery is dropped because the key is held in its place.
    bool delivered(const QKeyEvent* k) {
        const bool press = k->type() == QEvent::KeyPress;
        const auto time = static_cast<xcb_timestamp_t>(k->timestamp());
        const auto it = std::find_if(noted_.begin(), noted_.end(), [&](const Noted& n) {
            return n.press == press && n.time == time && n.code == k->nativeScanCode();
        });
        if (it == noted_.end()) return false;
        const bool held = it->held;
        noted_.erase(noted_.begin(), it + 1);
        unwatchIfIdle();
        return held;
    }
    // Qt delivers a click: the keys read before it are delivered or dropped.
    void clicked(quint64 timestamp) {
        const auto time = static_cast<xcb_timestamp_t>(timestamp);
        while (!noted_.empty() && before(noted_.front().time, time)) noted_.pop_front();
        unwatchIfIdle();
    }

    // A modal window shows during an open and blocks the windows that were there: the keys Qt read for
    // them, or for a window gone since (the menu's drop-down the window was chosen from), and has not
    // delivered would be dropped. They are held in their place, before the keys held from the X server
    // since (read after them) and after the Qt events held (delivered before them).
    void holdNoted() {
        auto at = std::find_if(held_.begin(), held_.end(), [](const Held& h) { return h.event == nullptr; });
        for (Noted& n : noted_) {
            if (n.held || !(heldWindow(n.window) || gone(n.window)) || !pairs(n.press, 0x10000 + n.code))
                continue;
            n.held = true;
            at = held_.insert(at, {nullptr, n.x, true}) + 1;
        }
    }
    // A noted key held in its place is sent back: Qt's delivery of it is over.
    void forgetNoted(const QByteArray& x) {
        const auto it = std::find_if(noted_.begin(), noted_.end(), [&](const Noted& n) { return n.x == x; });
        if (it != noted_.end()) noted_.erase(it);
    }

    // Keys sent to a window that was there when the open began (the frame around a sheet opened, but
    // not the sheet itself). Keys already reaching the window opened go their way, unless keys wait
    // before them; those of a window shown meanwhile (a message box, a menu's drop-down) are the clerk's
    // answer there.
    bool holdsFor(const QWidget* widget) const {
        const QWidget* opened = target_.isValid() ? target_->widget() : nullptr;
        if (opened && (opened == widget || opened->isAncestorOf(widget))) return waiting();
        return wasThere(widget->window());
    }
    bool wasThere(const QWidget* top) const {
        return std::any_of(before_.begin(), before_.end(),
                           [top](const QPointer<QWidget>& b) { return b == top; });
    }
    // Whether the window a key of the X server was sent to is gone (the drop-down the window was chosen
    // from, closed since): Qt would drop the key.
    static bool gone(xcb_window_t xw) {
        const QWidget* w = QWidget::find(static_cast<WId>(xw));
        return !w || !w->isVisible();
    }
    // The same for a key of the X server, by the window it was sent to.
    bool heldWindow(xcb_window_t xw) const {
        for (const QPointer<QWidget>& b : before_)
            if (b && b->internalWinId() == xw) return true;
        const QWidget* opened = target_.isValid() ? target_->widget() : nullptr;
        if (opened && opened->window()->internalWinId() == xw) return waiting();
        return false;
    }

    // Whether a press (true) or a release of `key` is held: a release only when its press was.
    bool pairs(bool press, int key) {
        if (press) {
            pressed_.push_back(key);
            return true;
        }
        const auto it = std::find(pressed_.begin(), pressed_.end(), key);
        if (it == pressed_.end()) return false;
        pressed_.erase(it);
        return true;
    }

    // Whether keys wait to be handed over: held, being handed, or sent back to the program and not read
    // again. The server queues a key sent back behind the keys typed before it reached the server, so
    // those typed meanwhile wait behind it, whichever window they were sent to.
    bool waiting() const { return handing_ || !held_.empty() || resent_ > 0; }

    // Whether the window shown last has the keyboard (or is gone).
    bool arrived() const {
        if (!target_.isValid() || !target_->isOpen()) return true;
        QWidget* top = target_->widget();
        if (!top || QApplication::activeWindow() != top->window()) return false;
        QWidget* focus = QApplication::focusWidget();
        return !focus || focus == top || top->isAncestorOf(focus);
    }

    void handOverWhenArrived() {
        if (!on_ || depth_ > 0 || handing_) return;
        if (arrived()) handOver();
    }

    // Hands the held keys, in order, to the widget with the keyboard: a Qt event is sent to it, a key of
    // the X server is sent back to the program's window that has the keyboard, which Qt reads as it reads
    // any key. A Qt event after keys sent back waits until they have come back. Ends the hold once all are
    // handed over.
    void handOver() {
        if (!on_ || depth_ > 0 || handing_) return;
        handing_ = true;
        while (!held_.empty()) {
            if (!held_.front().x.isEmpty()) {
                xcb_connection_t* c = xConnection();
                QWidget* active = QApplication::activeWindow();
                if (c && active) {
                    xcb_key_press_event_t k;
                    std::memcpy(&k, held_.front().x.constData(), sizeof k);
                    k.event = static_cast<xcb_window_t>(active->internalWinId());
                    k.child = XCB_NONE;
                    k.response_type &= 0x7f;
                    k.pad0 = kHandedOver;
                    xcb_send_event(c, false, k.event, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&k));
                    xcb_flush(c);
                    ++resent_;
                }
                if (held_.front().noted) forgetNoted(held_.front().x);
                held_.pop_front();
                continue;
            }
            if (resent_ > 0) break;
            std::unique_ptr<QEvent> e = std::move(held_.front().event);
            held_.pop_front();
            QObject* to = QApplication::focusWidget();
            if (!to) to = QGuiApplication::focusObject();
            if (!to) continue;
            sending_ = e.get();
            QCoreApplication::sendEvent(to, e.get());
            sending_ = nullptr;
            if (!on_) break;
        }
        handing_ = false;
        if (held_.empty() && resent_ == 0)
            finish();
        else if (resent_ > 0)
            waiting_.start(kWaitMs);
    }

    void finish() {
        if (!on_) return;
        on_ = false;
        depth_ = 0;
        resent_ = 0;
        waiting_.stop();
        held_.clear();
        pressed_.clear();
        target_ = Ref<Window>();
        before_.clear();
        for (Noted& n : noted_) n.held = false;
        unwatchIfIdle();
    }

    bool on_ = false;
    QPointer<QCoreApplication> nativeOn_;  // the application whose X events are looked at
    QPointer<QCoreApplication> watching_;  // the application whose events are looked at
    std::deque<Noted> noted_;              // the X server's keys read by Qt and not delivered yet
    uint8_t inputExtension_ = 0;           // the input extension's code on the X server
    bool clickComing_ = false;             // a click made on a window of the program has not come through
    std::deque<QByteArray> early_;         // the keys typed after it
    int afterTheClick_ = 0;                // keys sent back behind a click and not read again
    QTimer clickWait_;
    bool handing_ = false;
    int depth_ = 0;
    int resent_ = 0;                         // keys of the X server sent back and not yet read again
    std::vector<QPointer<QWidget>> before_;  // the windows shown when the first open began
    Ref<Window> target_;
    std::deque<Held> held_;
    std::vector<int> pressed_;  // the keys whose press is held and whose release has not come
    const QEvent* sending_ = nullptr;
    QTimer waiting_;
};

}  // namespace

void opening() {
    Holder::get().opening();
}
void shown(Window* w) {
    Holder::get().shown(w);
}
void opened() {
    Holder::get().opened();
}

}  // namespace vt::keys_held
