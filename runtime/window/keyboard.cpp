// Key code mapping and the live key state behind KeyDown().
#include "window/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <bitset>
#include <vector>

namespace vt {

namespace {

std::bitset<256>& pressed() {
    static std::bitset<256> keys;
    return keys;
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
                if (int vk = virtualKey(k->key()); vk > 0 && vk < 256) pressed()[vk] = down;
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
