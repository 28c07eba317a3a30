// The real desktop of the desktop tests: a virtual X server with a window manager, started by the test
// program itself on a display that is free when it starts, and the clerk's hands on it: keys and clicks
// sent through the X server (XTest), as a keyboard and a mouse send them, and what the window manager
// says about the windows (their stacking, the active one, whom a window is transient for).
//
// Linking this kit puts the program's windows on the xcb platform of that server, whatever platform the
// environment exports for the rest of the suite. Without Xvfb and openbox the tests skip themselves,
// unless VANTOREL_DESKTOP_REQUIRED=1 (set by scripts/test.sh) makes that a failure.
#pragma once

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace vt::test::desktop {

// Whether the server and the window manager run; a test starts with `VT_NEED_DESKTOP();`.
bool available();
std::string unavailableReason();

#define VT_NEED_DESKTOP()                                                       \
    do {                                                                        \
        if (!::vt::test::desktop::available()) {                                \
            if (qEnvironmentVariableIntValue("VANTOREL_DESKTOP_REQUIRED") == 1) \
                FAIL() << ::vt::test::desktop::unavailableReason();             \
            GTEST_SKIP() << ::vt::test::desktop::unavailableReason();           \
        }                                                                       \
    } while (0)

// Runs the program's events until `done` holds or `ms` have passed; answers `done()`.
bool waitUntil(const std::function<bool()>& done, int ms = 20000);
// Runs the program's events for `ms`.
void settle(int ms = 150);

// Keys through the X server. `keysym` is an X key symbol (XK_Return, 'a', ...); `modifiers` the
// X key symbols held meanwhile (XK_Alt_L, XK_Shift_L, XK_Control_L).
void key(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});
// Presses a key and holds it down for `ms`, the program's events running meanwhile (the server repeats a
// key held past its repeat delay, as a keyboard does), then lets it go.
void keyHeld(unsigned long keysym, int ms);
// Presses a key and returns at once, the key held down; it is let go `ms` later from whatever event loop
// runs then (a box's own), and `*released` (when given) turns true. For a key held on a window that its
// press closes: the program runs its own events meanwhile, as it does under the clerk's finger.
void holdKey(unsigned long keysym, int ms, bool* released = nullptr);
// Types ASCII text key by key.
void type(const std::string& ascii);
// A left click at `at` (global screen pixels), and on the centre of a widget (or a point inside it).
void click(QPoint at);
void click(const QWidget* w);
void clickAt(const QWidget* w, QPoint inside);
// A left click on the centre of `w`, and the keys of `ascii`, sent to the X server without running the
// program's events afterwards: for a click whose window is modal, and for keys typed while the program
// is busy (a window opening). "\r" and "\t" in `ascii` are Enter and Tab.
void clickWithoutWaiting(const QWidget* w);
void typeWithoutWaiting(const std::string& ascii);
// The keys of `ascii` as a clerk's hands type them, one every `gapMs`, from a hand of their own while the
// program runs its events meanwhile: the program reads them as they come, some while it works on the keys
// before them (Enter opening a window). Answers once all are sent.
void typeAtPace(const std::string& ascii, int gapMs);
// A left click on the centre of `w` and at once the keys of `ascii`, all in the program's hands before it
// reads the first of them: the program takes the click and the keys in one read, as it does when the
// clerk types fast after a click on a busy machine. The keys go once the window manager has let the
// click through to the window. `inside`, when given, is the point of `w` clicked.
void clickAndTypeInOneRead(const QWidget* w, const std::string& ascii, QPoint inside = {-1, -1});
// The same, the keys in the program's hands before the click: a window manager that looks at a click
// first holds the pointer meanwhile, and the keys typed after the click overtake it.
void clickAndTypeBeforeItComesThrough(const QWidget* w, const std::string& ascii, QPoint inside = {-1, -1});

// The item showing `text` in a drop-down of `bar`, its title in `title`; null when none shows it.
QAction* menuItemOf(const QMenuBar* bar, const QString& text, QAction** title);

// What the window manager says. Windows are the program's top-level widgets.
// The X window of a top-level widget.
unsigned long xWindow(const QWidget* top);
// _NET_CLIENT_LIST_STACKING, bottom to top.
std::vector<unsigned long> stacking();
// Whether `above` is stacked above `below`.
bool stackedAbove(const QWidget* above, const QWidget* below);
// _NET_ACTIVE_WINDOW.
unsigned long activeWindow();
// WM_TRANSIENT_FOR of a top-level widget (0: none).
unsigned long transientFor(const QWidget* top);

// The pixels of `w` as the X server shows them (a null image when it cannot be read).
QImage shownImage(const QWidget* w);
// Whether the pixels of `w` as the X server shows them contain dark text on its background: some pixels
// differ from the widget's most common colour (the widget is painted with something on it).
bool shownWithText(const QWidget* w);

}  // namespace vt::test::desktop
