// Keys as the scripts see them: the platform's virtual-key codes (Enter 13, Esc 27, F1 112, ...), the
// key flags of key events (1 Shift, 2 Ctrl), KeyDown() on the live keyboard and mouse buttons, and the
// shortcut code of menu items (key + 256 for Ctrl, + 1024 for Shift, + 512 for Alt).
//
// KeyDown() must answer for any key, not only the modifiers Qt tracks, so the runtime watches every key
// press and release of the application (startKeyTracking(), called when the first window is built).
#pragma once

#include <QKeySequence>

class QEvent;
class QKeyEvent;
class QObject;

#include <Qt>

namespace vt {

enum Key : int {
    KeyLeftButton = 1,
    KeyRightButton = 2,
    KeyMiddleButton = 4,
    KeyBack = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyAlt = 18,
    KeyPause = 19,
    KeyCapsLock = 20,
    KeyEscape = 27,
    KeySpaceBar = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeftArrow = 37,
    KeyUpArrow = 38,
    KeyRightArrow = 39,
    KeyDownArrow = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    Key0 = 48,  // Key0 ... Key9 are 48 ... 57
    KeyA = 65,  // KeyA ... KeyZ are 65 ... 90
    KeyNumpad0 = 96,
    KeyMultiply = 106,
    KeyAdd = 107,
    KeySubtract = 109,
    KeyDecimal = 110,
    KeyDivide = 111,
    KeyF1 = 112,  // KeyF1 ... KeyF12 are 112 ... 123
};

// The virtual-key code of a Qt key (0 when it has none).
int virtualKey(int qtKey);
// The Qt key of a virtual-key code (0 when unknown).
int qtKey(int virtualKey);
// Key flags of a key or mouse event: 1 Shift, 2 Ctrl (Alt is not reported, as in the scripts).
int keyFlags(Qt::KeyboardModifiers m);

// The live state of a key or mouse button.
bool KeyDown(int key);
// Starts watching the application's keyboard and mouse for KeyDown(); safe to call repeatedly.
void startKeyTracking();
// Forgets every pressed key (tests, and when the application loses the focus).
void resetKeyState();

// A key press travels from the widget with the focus up through its parents until one takes it. The
// runtime hears it once, at the first control or window widget it reaches: `claimKeyPress` answers
// whether `at` is that place, and false where the press comes up from a widget that heard it already.
// The focus cannot tell: a script the press ran may have shown a message box and left the focus
// elsewhere (on nothing, on the window), so that the press coming up would run the action again.
bool claimKeyPress(QObject* at, const QEvent* press);

// An Alt+letter that no shortcut took (no menu title, button or item of the active window carries it) is
// offered to `taker` before it goes on to the focused control without its text; one the taker answers
// true for goes no further. The window layer sets it: a pop-up window without a menu of its own hands
// the letter to the menu of the frame it belongs to.
void setAltLetterTaker(bool (*taker)(const QKeyEvent& press));

// A menu shortcut code (key + 256 Ctrl + 512 Alt + 1024 Shift) as a key sequence; empty for 0.
QKeySequence shortcutFromCode(int code);

}  // namespace vt
