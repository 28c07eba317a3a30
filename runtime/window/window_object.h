// Windows: main, child, popup, response (modal), MDI frame and its sheets; opening them by class name with
// a parameter, closing them with a return value, and their properties in layout units.
//
// A window class derives from Window, names itself with setClassName() and, in its constructor, places
// its controls and registers its event scripts. The runtime raises, in order: each control's
// "constructor", the window's "open", then "resize"(sizetype, workspace width, workspace height) when it
// is first shown; "activate"/"deactivate" as it gains and loses the focus; "key"(key, keyflags) for keys
// pressed while the window itself or a button has the focus; "timer" for its timer; "clicked",
// "doubleclicked" and "mousemove"(flags, x, y) on the window's own surface (not over a control); "closequery"
// before closing (1 keeps the window open), "close", and "destructor"s of the controls when it is destroyed.
//
// One instance per window class is open at a time. Opening an open class takes the new parameter as a fresh
// open would (the open window closes, without its closequery, and a new one opens in its place) when the
// window holds nothing the user typed; otherwise it brings that window to the front and returns it,
// without running "open" again and without the new parameter. A response window and an MDI frame are
// only brought to the front. Open with
// OpenOptions::several to open another instance.
//
// Owners: a pop-up belongs to the frame of the window it was opened from (the MDI frame of a sheet, the
// frame a pop-up belongs to, or a window that stands on its own), so it stays open when its opener
// closes; opened from a response window, it belongs to that dialog, which stays usable beside it. A
// response window belongs to its opener, a child window to its parent. Closing a window closes the
// windows it owns first.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/controls.h"
#include "window/object.h"
#include "window/registry.h"

class QTimer;
class QToolBar;
class QEventLoop;

namespace vt {

class Menu;
class MenuItem;

enum class WindowType { Main = 0, Child = 1, Popup = 2, Response = 3, MDI = 4, MDIHelp = 5 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
enum class ArrangeSheets { Cascade, Layer, Tile, TileHorizontal, Icons };

class Window : public Object, public Container {
  public:
    Window();
    ~Window() override;

    QWidget* area() const override;
    // The top-level Qt widget of the window.
    QMainWindow* widget() const { return top_; }

    WindowType windowType() const { return type_; }
    // Set in the constructor: the kind decides how the window is built when it opens.
    void setWindowType(WindowType t) { type_ = t; }

    std::string title() const;
    void setTitle(std::string_view t);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Position and size in layout units. The size is the window's outer size in the window system's
    // terms as far as Qt knows it; the work space is the area below the menu and above the status line.
    int x() const;
    int y() const;
    int width() const;
    int height() const;
    void move(int x, int y);
    void resize(int width, int height);
    int workspaceWidth() const;
    int workspaceHeight() const;
    int workspaceX() const;
    int workspaceY() const;

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const;
    void setEnabled(bool e);
    void setTitleBar(bool t);
    void setControlMenu(bool c);
    void setMinBox(bool b);
    void setMaxBox(bool b);
    void setResizable(bool r);
    void setBorder(bool b);
    long backColor() const { return backColor_; }
    void setBackColor(long color);
    void setIcon(std::string name);
    // Centre on the screen when opened.
    void setCenter(bool c) { center_ = c; }
    // A pop-up that serves the record of the window it was opened from (a finder beside its form): it
    // closes when that window makes way for a fresh open of its class, or takes another record in place
    // (`closeOpenedFrom`).
    void setFollowsOpener(bool f) { followsOpener_ = f; }
    WindowState windowState() const;
    void setWindowState(WindowState s);
    // SetRedraw: paints nothing while off, repaints when turned on again.
    void setRedraw(bool on);

    // The menu shown on the window (on an MDI frame, or on the frame for a sheet that has one).
    void setMenu(std::unique_ptr<Menu> menu);
    Menu* menu() const { return menu_.get(); }
    // The text of the frame's status line (MDI frame with micro-help only; others ignore it).
    void setMicroHelp(std::string_view text);
    std::string microHelp() const;

    // The window it was opened from: the frame of a sheet, the opener of a popup or response window.
    Window* parentWindow() const { return parentWindow_.get(); }
    // The window it belongs to and closes with (see the top of this file); null for one on its own.
    Window* owner() const { return owner_.get(); }
    // Whether a control holds something the user typed that is not saved (see Control::holdsUserInput).
    // A class whose input is no record (a finder's search) may answer false.
    virtual bool holdsUserInput() const;
    // The parameter this window was opened with: its own copy of the message object.
    const MessageObject& openMessage() const { return openMessage_; }
    bool isOpen() const { return open_ && !closing_; }

    // Timer(seconds): raises "timer" every `seconds`; 0 stops it.
    void setTimer(double seconds);
    // Enter moves the focus on like Tab in edits and lists of this window.
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool enterMovesFocus() const { return enterMovesFocus_; }
    // The control with the focus (GetFocus), or null.
    Control* focusedControl() const;
    // Moves the focus to the next (or previous) control in tab order, as a Tab key would: from `from`, or
    // else from the control with the focus (its own inner widgets are passed over), past the chain's last
    // stop to its first. Every Tab and Shift+Tab of the window's controls goes this way; a control's inner
    // widgets (a data window's editor) are no stops of their own, nor is a control another one lies over
    // at its centre.
    void focusNext(bool backward = false, Control* from = nullptr);
    // While focusNext gives the keyboard to a stop: whether it walks backwards (Shift+Tab). The focus
    // reason is Tab either way, so that a field entered selects as Tab selects; a stop that starts
    // somewhere of its own (a form: its first field, or its last) learns the way from this.
    bool walkingBackward() const { return walkingBackward_; }
    // The pointer's position in the work space, layout units.
    int pointerX() const;
    int pointerY() const;
    // Pops `menu` up at a point of the work space in layout units (PopMenu).
    void popMenu(MenuItem* item, int x, int y);

    // MDI frame.
    Window* activeSheet() const;
    Window* firstSheet() const;
    Window* nextSheet(Window* sheet) const;
    std::vector<Window*> sheets() const;
    void arrangeSheets(ArrangeSheets how);
    QMdiArea* mdiArea() const { return mdi_; }

    // Key routing from a control (called by the controls' event bridge): runs the window's part of a key
    // press and answers whether it consumed the key.
    bool routeKey(Control* from, int key, int keyFlags);
    // Brings the window to the front and gives it the focus (stacking.cpp). A sheet comes out in front of
    // the frame's pop-ups: those standing over it step aside, hidden and still open, until they are
    // brought to the front again.
    void bringToFront();
    // Whether this pop-up stepped aside for a sheet of its frame.
    bool steppedAside() const;
    // Paints the shown window now, once the window manager has put it on screen (waiting up to a
    // second for that): for a window shown before work that runs on this thread and paints nothing
    // until it ends (the progress window).
    void paintNow();

  protected:
    Object* holder() override { return this; }

  private:
    friend class WindowManager;
    friend class WindowBridge;
    friend class WindowWork;
    friend class WorkSpace;
    void build(Window* parent);
    void applyFlags();
    void showMenuOf(Window* source);
    void raiseResize();

    QPointer<QMainWindow> top_;
    QPointer<QWidget> workspace_;
    bool walkingBackward_ = false;
    QPointer<QWidget> buttonRow_;  // the row of buttons kept in view below a scrolling work space
    QPointer<QMdiArea> mdi_;
    QPointer<QWidget> subWindow_;  // the QMdiSubWindow of a sheet
    QTimer* timer_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMetaObject::Connection mdiConnection_;
    Ref<Window> frame_;            // the frame of a sheet
    std::string registeredClass_;  // the class name it was opened by (second names resolved)
    std::unique_ptr<Menu> menu_;
    Ref<Window> parentWindow_;
    Ref<Window> owner_;
    MessageObject openMessage_;
    WindowType type_ = WindowType::Main;
    Rect rect_{0, 0, 2500, 1600};
    std::string tag_;
    std::string title_;
    std::string icon_;
    long backColor_ = 67108864;
    bool visible_ = true;
    bool center_ = false;
    bool followsOpener_ = false;
    Ref<Window> opener_;  // the window it was opened from, whatever its kind
    bool titleBar_ = true;
    bool scrolled_ = false;  // too large for the desk: its work space scrolls and it shows a title bar
    bool controlMenu_ = true;
    bool minBox_ = true;
    bool maxBox_ = true;
    bool resizable_ = true;
    bool border_ = true;
    bool open_ = false;
    bool closing_ = false;
    bool working_ = false;  // a WindowWork of it runs
    bool shown_ = false;
    bool enterMovesFocus_ = false;
    WindowState initialState_ = WindowState::Normal;
};

// How to open a window.
struct OpenOptions {
    Window* parent = nullptr;  // owner of a popup/response window; the frame of a sheet
    bool several = false;      // open another instance even if one is open
};

// Opening and closing. Open returns a reference to the window (the open instance when the class was open
// already), or an empty one when the class is unknown or is no window. The reference turns null once the
// window is destroyed; for a response window Open returns when the window has closed, and the reference is
// empty (read the result from message()).
Ref<Window> Open(std::string_view className, OpenOptions options = {});
Ref<Window> OpenWithParm(std::string_view className, const std::string& parm, OpenOptions options = {});
Ref<Window> OpenWithParm(std::string_view className, double parm, OpenOptions options = {});
Ref<Window> OpenWithParm(std::string_view className, Object* parm, OpenOptions options = {});
template <class S>
requires(!std::is_convertible_v<S, Object*> && !std::is_convertible_v<S, std::string> &&
         !std::is_arithmetic_v<S>) Ref<Window> OpenWithParm(std::string_view className, S structure,
                                                            OpenOptions options = {}) {
    message().clear();
    message().powerObjectParm.setStructure(std::move(structure));
    return Open(className, options);
}
// Opens a sheet in an MDI frame.
Ref<Window> OpenSheet(std::string_view className, Window* frame, OpenOptions options = {});
Ref<Window> OpenSheetWithParm(std::string_view className, const std::string& parm, Window* frame,
                              OpenOptions options = {});

// Close: raises closequery (1 keeps the window open) and close; returns 1, or -1 when refused or not open.
// The window object is destroyed once the running script has finished.
int Close(Window* w);
int CloseWithReturn(Window* w, const std::string& result);
int CloseWithReturn(Window* w, double result);
int CloseWithReturn(Window* w, Object* result);
template <class S>
requires(!std::is_convertible_v<S, Object*> && !std::is_convertible_v<S, std::string> &&
         !std::is_arithmetic_v<S>) int CloseWithReturn(Window* w, S structure) {
    if (!w || !w->isOpen()) return -1;
    message().clear();
    message().powerObjectParm.setStructure(std::move(structure));
    return Close(w);
}

// Long work of a window that lets events through while it runs (a backup waiting for its tool pumps the
// clerk's clicks and keys): while the work object lives, the window refuses to close, by its close box,
// a key, a button or a script (Close answers -1, and so does the close of a window that owns it), and a
// second work object of the same window starts as not running, so the caller starts nothing twice:
//
//   vt::WindowWork work(this);
//   if (!work) return;  // the work runs already
//   ... the long work; the window is still there when it ends, to tell its end ...
class WindowWork {
  public:
    explicit WindowWork(Window* w);
    ~WindowWork();
    WindowWork(const WindowWork&) = delete;
    WindowWork& operator=(const WindowWork&) = delete;
    // False when the window was gone or its work ran already: nothing is to be started.
    explicit operator bool() const { return started_; }
    // Whether long work of `w` runs.
    static bool runs(const Window* w) { return w && w->working_; }

  private:
    Ref<Window> window_;
    bool started_ = false;
};

// The open instance of a window class (following second names), or null; IsValid(w_x) of a class variable.
Window* openInstance(std::string_view className);
template <class W>
W* openInstance(std::string_view className) {
    return dynamic_cast<W*>(openInstance(className));
}
bool isOpen(std::string_view className);
// Every open window, in opening order.
std::vector<Window*> openWindows();
// Closes the windows that follow `w` (`setFollowsOpener`), for a window that takes another record in
// place: they served the record it held. 1 when all closed.
int closeOpenedFrom(Window* w);
// Closes every window without asking (Halt); destroys them at once.
void closeAllWindows();
// The normal end of the program: closes the open windows newest first, each through its closequery, so a
// window with unsaved work can still ask; stops at the first window that stays open. 1 when every window
// closed, -1 when one refused.
int closeApplication();

}  // namespace vt
