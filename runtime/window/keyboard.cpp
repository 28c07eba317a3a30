// Key code mapping and the live key state behind KeyDown().
#include "window/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <bitset>
#include <vector>

namespace vt {

namespace {

std::bitset<256>& pressed() {
    static std::bitset<256> keys;
    return keys;
}

// A key reads as down from its press to its release. The release can be lost: the window that had the
// keyboard closed on the press (Enter on a log-in's 确定) and the release went to no window of the
// program, or to one that no longer exists. So whenever the keyboard moves (to another field, another
// window, or out of the program) the keys read as up, and a key held on reads as down again with its
// next press (a held key repeats). The modifiers are asked of the platform, which knows them as they are,
// and the mouse buttons stay as they are: a click moves the keyboard while its button is down.
//
// A move made by the key being pressed (Enter that closes its window or goes on to the next field) does
// not take the key from the scripts its press runs: it reads as up once the press has been delivered.
struct PressInDelivery {
    const QEvent* press = nullptr;
    int key = 0;
    bool keyboardMoved = false;
    bool settling = false;  // a settle is posted
};
PressInDelivery& inDelivery() {
    static PressInDelivery press;
    return press;
}

bool isModifier(int key) {
    return key == KeyShift || key == KeyControl || key == KeyAlt;
}

// The press in delivery is delivered: a key whose press moved the keyboard reads as up.
void settleDelivered() {
    PressInDelivery& d = inDelivery();
    if (d.keyboardMoved && d.key > 0 && d.key < 256 && !isModifier(d.key)) pressed()[d.key] = false;
    d.press = nullptr;
    d.key = 0;
    d.keyboardMoved = false;
}

void pressDelivering(const QEvent* press, int key) {
    PressInDelivery& d = inDelivery();
    if (d.press == press && d.key == key) return;  // the same press, on its way up or into a widget
    if (d.press) settleDelivered();
    d.press = press;
    d.key = key;
    if (d.settling) return;
    d.settling = true;
    // Runs once the press has been delivered (or a box its script opened runs the events).
    QTimer::singleShot(0, qApp, [] {
        inDelivery().settling = false;
        settleDelivered();
    });
}

void keysUp() {
    auto& keys = pressed();
    const bool left = keys[KeyLeftButton], right = keys[KeyRightButton], middle = keys[KeyMiddleButton];
    const int delivered = inDelivery().key;
    const bool deliveredDown = delivered > 0 && delivered < 256 && keys[delivered];
    keys.reset();
    keys[KeyLeftButton] = left;
    keys[KeyRightButton] = right;
    keys[KeyMiddleButton] = middle;
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    keys[KeyShift] = held & Qt::ShiftModifier;
    keys[KeyControl] = held & Qt::ControlModifier;
    keys[KeyAlt] = held & Qt::AltModifier;
    if (deliveredDown) {
        keys[delivered] = true;
        inDelivery().keyboardMoved = true;
    }
}

// The key presses heard by the runtime on their way up: the press and the widget it has reached. Qt hands
// one event object from a widget to its parent; a press delivered anew (the next key, or one from the
// same place in memory) starts at a widget that is not the parent of where the last one stood.
struct HeardPress {
    const QEvent* press;
    QPointer<QObject> at;
};

std::vector<HeardPress>& heard() {
    static std::vector<HeardPress> presses;
    return presses;
}

// Follows a press heard by the runtime from a widget to its parent, and forgets it once it is delivered
// anew or released.
void followPress(QObject* receiver, const QEvent* e) {
    auto& list = heard();
    std::erase_if(list, [&](const HeardPress& h) {
        if (!h.at) return true;
        if (h.press != e) return false;
        if (e->type() != QEvent::KeyPress) return true;
        // A widget is reached once on a press's way up: a press at the widget heard is a new one.
        auto* from = qobject_cast<QWidget*>(h.at.data());
        return !(from && !from->isWindow() && from->parentWidget() == receiver);
    });
    if (e->type() != QEvent::KeyPress) return;
    for (HeardPress& h : list) {
        if (h.press == e) h.at = receiver;
    }
}

// Watches every key and mouse button event of the application. It only records and never consumes, so it
// cannot change what any widget receives.
class KeyTracker : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                if (!heard().empty()) followPress(watched, e);
                auto* k = static_cast<QKeyEvent*>(e);
                const bool down = e->type() == QEvent::KeyPress;
                if (int vk = virtualKey(k->key()); vk > 0 && vk < 256) {
                    if (down) {
                        pressDelivering(e, vk);
                    } else if (inDelivery().key == vk) {
                        settleDelivered();
                    }
                    pressed()[vk] = down;
                }
                // Modifier keys come as their own events, but keep them right if a release was missed.
                pressed()[KeyShift] =
                    (k->modifiers() & Qt::ShiftModifier) || (down && k->key() == Qt::Key_Shift);
                pressed()[KeyControl] =
                    (k->modifiers() & Qt::ControlModifier) || (down && k->key() == Qt::Key_Control);
                if (!down && k->key() == Qt::Key_Shift) pressed()[KeyShift] = false;
                if (!down && k->key() == Qt::Key_Control) pressed()[KeyControl] = false;
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                pressed()[KeyLeftButton] = m->buttons() & Qt::LeftButton;
                pressed()[KeyRightButton] = m->buttons() & Qt::RightButton;
                pressed()[KeyMiddleButton] = m->buttons() & Qt::MiddleButton;
                // A click with Shift or Ctrl held (a range or a row added to a selection) tells them too.
                pressed()[KeyShift] = m->modifiers() & Qt::ShiftModifier;
                pressed()[KeyControl] = m->modifiers() & Qt::ControlModifier;
                break;
            }
            case QEvent::ApplicationDeactivate:
                resetKeyState();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }
};

// A key held down repeats its press. The repeats act where the key was pressed: a repeat that reaches
// another window (the one the press opened, or the one behind that the keyboard went back to after the
// press closed its own: a message box's 确定, a pop-up's Esc) is dropped there until the key is pressed
// anew, so that Enter held on a log-in's 确定, on a menu item or on a box does not go on in the window it
// leaves the keyboard in, where the clerk pressed nothing.
//
// Where a key was pressed is where it was first heard. A press goes on up to the parents of the widget
// that heard it, and a script it ran may have shown a box and run the box's own loop meanwhile (Enter
// that looked a plate up and found none): the press that closed the box was made in the box, though the
// older press reaches the window's parents after it.
class RepeatGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, e);
        auto* widget = qobject_cast<QWidget*>(watched);
        const int vk = virtualKey(static_cast<QKeyEvent*>(e)->key());
        if (!widget || vk <= 0 || vk >= 256) return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat() && !repeatsUntold(k, vk)) {
            if (e->type() == QEvent::KeyPress && heardAnew(e, widget)) pressedIn_[vk] = widget->window();
            return QObject::eventFilter(watched, e);
        }
        return pressedIn_[vk] != widget->window();
    }

  private:
    // Qt tells a repeat by its press coming at the very time of the release before it, both read together
    // from the window system; on a busy machine the press may come in a later read, and both go as keys
    // of their own. A press of the keyboard's at the time of its key's last release repeats all the same.
    bool repeatsUntold(const QKeyEvent* k, int vk) {
        if (!k->spontaneous() || k->timestamp() == 0) return false;
        if (k->type() == QEvent::KeyRelease) {
            releasedAt_[vk] = k->timestamp();
            return false;
        }
        return releasedAt_[vk] == k->timestamp();
    }

    // Whether a press reaches `w` anew rather than on its way up: from the keyboard (Qt tells a press on
    // its way up as no longer the platform's own), or sent by the program to the widget with the keyboard
    // (keys held while a window opened, handed on).
    static bool heardAnew(const QEvent* press, const QWidget* w) {
        return press->spontaneous() || w == QApplication::focusWidget();
    }

    QPointer<QWidget> pressedIn_[256];
    quint64 releasedAt_[256] = {};
};

bool (*&altLetterTaker())(const QKeyEvent&) {
    static bool (*taker)(const QKeyEvent&) = nullptr;
    return taker;
}

// An Alt+letter that no shortcut took (no menu title, button or item carries it) reaches the focused
// widget as a key press with the letter as its text, and an edit would type it. The taker may have it
// (the frame's menu over a pop-up); else the press goes on without its text: the control's key events
// and the window's keys still hear it, no field shows it. Ctrl+Alt is left alone, as some keyboards
// type characters with it (AltGr).
class AltTextGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || k->text().isEmpty())
            return QObject::eventFilter(watched, e);
        if (altLetterTaker() && altLetterTaker()(*k)) return true;
        QKeyEvent bare(QEvent::KeyPress, k->key(), mods, k->nativeScanCode(), k->nativeVirtualKey(),
                       k->nativeModifiers(), QString(), k->isAutoRepeat(), static_cast<quint16>(k->count()));
        QCoreApplication::sendEvent(watched, &bare);
        return true;
    }
};

}  // namespace

bool claimKeyPress(QObject* at, const QEvent* press) {
    startKeyTracking();  // it follows the press up and forgets it
    auto& list = heard();
    const bool before = std::any_of(list.begin(), list.end(),
                                    [&](const HeardPress& h) { return h.press == press && h.at == at; });
    if (before) return false;
    // Presses whose delivery ended without a release (posted ones) are not kept for ever.
    if (list.size() >= 16) list.erase(list.begin());
    list.push_back({press, at});
    return true;
}

int virtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return KeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return Key0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return KeyF1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return KeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return KeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return KeyEnter;
        case Qt::Key_Shift:
            return KeyShift;
        case Qt::Key_Control:
            return KeyControl;
        case Qt::Key_Alt:
            return KeyAlt;
        case Qt::Key_Pause:
            return KeyPause;
        case Qt::Key_CapsLock:
            return KeyCapsLock;
        case Qt::Key_Escape:
            return KeyEscape;
        case Qt::Key_Space:
            return KeySpaceBar;
        case Qt::Key_PageUp:
            return KeyPageUp;
        case Qt::Key_PageDown:
            return KeyPageDown;
        case Qt::Key_End:
            return KeyEnd;
        case Qt::Key_Home:
            return KeyHome;
        case Qt::Key_Left:
            return KeyLeftArrow;
        case Qt::Key_Up:
            return KeyUpArrow;
        case Qt::Key_Right:
            return KeyRightArrow;
        case Qt::Key_Down:
            return KeyDownArrow;
        case Qt::Key_Insert:
            return KeyInsert;
        case Qt::Key_Delete:
            return KeyDelete;
        case Qt::Key_Asterisk:
            return KeyMultiply;
        case Qt::Key_Plus:
            return KeyAdd;
        case Qt::Key_Minus:
            return KeySubtract;
        case Qt::Key_Period:
            return KeyDecimal;
        case Qt::Key_Slash:
            return KeyDivide;
        default:
            return 0;
    }
}

int qtKey(int vk) {
    if (vk >= KeyA && vk <= KeyA + 25) return Qt::Key_A + (vk - KeyA);
    if (vk >= Key0 && vk <= Key0 + 9) return Qt::Key_0 + (vk - Key0);
    if (vk >= KeyF1 && vk <= KeyF1 + 23) return Qt::Key_F1 + (vk - KeyF1);
    switch (vk) {
        case KeyBack:
            return Qt::Key_Backspace;
        case KeyTab:
            return Qt::Key_Tab;
        case KeyEnter:
            return Qt::Key_Return;
        case KeyShift:
            return Qt::Key_Shift;
        case KeyControl:
            return Qt::Key_Control;
        case KeyAlt:
            return Qt::Key_Alt;
        case KeyEscape:
            return Qt::Key_Escape;
        case KeySpaceBar:
            return Qt::Key_Space;
        case KeyPageUp:
            return Qt::Key_PageUp;
        case KeyPageDown:
            return Qt::Key_PageDown;
        case KeyEnd:
            return Qt::Key_End;
        case KeyHome:
            return Qt::Key_Home;
        case KeyLeftArrow:
            return Qt::Key_Left;
        case KeyUpArrow:
            return Qt::Key_Up;
        case KeyRightArrow:
            return Qt::Key_Right;
        case KeyDownArrow:
            return Qt::Key_Down;
        case KeyInsert:
            return Qt::Key_Insert;
        case KeyDelete:
            return Qt::Key_Delete;
        default:
            return 0;
    }
}

int keyFlags(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0);
}

bool KeyDown(int key) {
    return key > 0 && key < 256 && pressed()[key];
}

void resetKeyState() {
    pressed().reset();
}

void startKeyTracking() {
    static KeyTracker* tracker = nullptr;
    auto* app = QCoreApplication::instance();
    if (!app || (tracker && tracker->parent() == app)) return;
    tracker = new KeyTracker(app);
    app->installEventFilter(tracker);
    app->installEventFilter(new AltTextGuard(tracker));
    app->installEventFilter(new RepeatGuard(tracker));  // the last one installed hears a key first
    if (auto* widgets = qobject_cast<QApplication*>(app))
        QObject::connect(widgets, &QApplication::focusChanged, tracker, [] { keysUp(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(app))
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, tracker, [] { keysUp(); });
}

void setAltLetterTaker(bool (*taker)(const QKeyEvent& press)) {
    altLetterTaker() = taker;
}

QKeySequence shortcutFromCode(int code) {
    if (code <= 0) return {};
    const int key = qtKey(code & 0xFF);
    if (!key) return {};
    int mods = 0;
    if (code & 256) mods |= Qt::ControlModifier;
    if (code & 512) mods |= Qt::AltModifier;
    if (code & 1024) mods |= Qt::ShiftModifier;
    return QKeySequence(key | mods);
}

}  // namespace vt
