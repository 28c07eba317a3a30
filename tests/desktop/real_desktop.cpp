#include "real_desktop.h"

#include "screen_size.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

extern char** environ;

namespace vt::test::desktop {
namespace {

std::string onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= all.size()) {
        const size_t to = all.find(':', from);
        const std::string dir = all.substr(from, to == std::string::npos ? std::string::npos : to - from);
        const std::string file = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return file;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return {};
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The server's and the window manager's own talk stays out of the test's output.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (exited(pid)) return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The process that holds the lock of display `n` (the X server's lock file holds its process id), or -1.
pid_t lockHolder(int n) {
    FILE* f = fopen(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), "r");
    if (!f) return -1;
    long pid = -1;
    if (fscanf(f, "%ld", &pid) != 1) pid = -1;
    fclose(f);
    return static_cast<pid_t>(pid);
}

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// The server, its window manager and the test's own connection, for the whole test program.
class Desk {
  public:
    Desk() { start(); }
    ~Desk() { shutdown(); }

    void shutdown() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        stop(wm_);
        stop(server_);
        wm_ = server_ = -1;
    }

    Display* display() const { return display_; }
    const std::string& reason() const { return reason_; }

  private:
    void start() {
        const std::string xvfb = onPath("Xvfb");
        const std::string openbox = onPath("openbox");
        if (xvfb.empty() || openbox.empty()) {
            reason_ = "the desktop tests need Xvfb and openbox (scripts/install-deps.sh installs them)";
            return;
        }
        // The first display number that is free now; another program taking it meanwhile makes the server
        // give up at once, and the next number is tried.
        for (int n = 100; n < 200 && !display_; ++n) {
            if (exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const std::string name = ":" + std::to_string(n);
            const QSize screen = screenSize();
            const std::string size =
                std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
            server_ = spawn(xvfb, {name, "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
            if (server_ <= 0) break;
            for (int i = 0; i < 3000 && !display_; ++i) {
                if (exited(server_)) {
                    server_ = -1;
                    break;
                }
                display_ = XOpenDisplay(name.c_str());
                if (!display_) usleep(20000);
            }
            // Another test program may have started its server on the same number a moment earlier: the
            // connection then reached that server, whose lock file names it, and ours gives up.
            if (display_ && lockHolder(n) != server_) {
                XCloseDisplay(display_);
                display_ = nullptr;
            }
            if (!display_) {
                stop(server_);
                server_ = -1;
                continue;
            }
            name_ = name;
        }
        if (!display_) {
            reason_ = "no virtual X server could be started";
            return;
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
            reason_ = "the X server has no XTest extension";
            shutdown();
            return;
        }
        setenv("DISPLAY", name_.c_str(), 1);
        wm_ = spawn(openbox, {"--sm-disable"});
        // The window manager runs once it names its check window on the root window.
        const Atom check = atom(display_, "_NET_SUPPORTING_WM_CHECK");
        bool managed = false;
        for (int i = 0; i < 3000 && !managed; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                                   &type, &format, &count, &after, &data) == Success &&
                count == 1)
                managed = true;
            if (data) XFree(data);
            if (!managed) usleep(20000);
        }
        if (!managed) {
            reason_ = "the window manager did not start";
            shutdown();
            return;
        }
        // The program's windows on this server, whatever platform the suite exports.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
    }

    pid_t server_ = -1;
    pid_t wm_ = -1;
    Display* display_ = nullptr;
    std::string name_;
    std::string reason_;
};

// Started while the program loads, before the tests create the QApplication; stopped once it has gone.
Desk& desk() {
    static Desk* d = [] {
        auto* made = new Desk;
        std::atexit([] { desk().shutdown(); });
        return made;
    }();
    return *d;
}
[[maybe_unused]] const bool kStarted = (desk(), true);

Display* dpy() {
    return desk().display();
}

void sync() {
    XSync(dpy(), False);
}

void pressKeysym(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(dpy(), keysym);
    if (code) XTestFakeKeyEvent(dpy(), code, down ? True : False, CurrentTime);
}

// The key symbol of a character typed: Enter for "\r", Tab for "\t".
unsigned long keysymOf(char c) {
    if (c == '\r') return XK_Return;
    if (c == '\t') return XK_Tab;
    if (c >= 'A' && c <= 'Z') return XStringToKeysym(std::string(1, c).c_str());
    return static_cast<unsigned char>(c);
}

std::vector<unsigned long> windowList(const char* property) {
    std::vector<unsigned long> out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy(), DefaultRootWindow(dpy()), atom(dpy(), property), 0, 4096, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        out.assign(ids, ids + count);
    }
    if (data) XFree(data);
    return out;
}

}  // namespace

bool available() {
    return dpy() != nullptr;
}

std::string unavailableReason() {
    return desk().reason();
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void settle(int ms) {
    if (dpy()) sync();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void key(unsigned long keysym, const std::vector<unsigned long>& modifiers) {
    for (unsigned long m : modifiers) pressKeysym(m, true);
    pressKeysym(keysym, true);
    pressKeysym(keysym, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) pressKeysym(*m, false);
    settle(120);
}

QAction* menuItemOf(const QMenuBar* bar, const QString& text, QAction** title) {
    for (QAction* a : bar->actions())
        for (QAction* i : a->menu() ? a->menu()->actions() : QList<QAction*>())
            if (i->text() == text) {
                *title = a;
                return i;
            }
    return nullptr;
}

void keyHeld(unsigned long keysym, int ms) {
    pressKeysym(keysym, true);
    settle(ms);
    pressKeysym(keysym, false);
    settle(120);
}

void holdKey(unsigned long keysym, int ms, bool* released) {
    if (released) *released = false;
    pressKeysym(keysym, true);
    sync();
    QTimer::singleShot(ms, [keysym, released] {
        pressKeysym(keysym, false);
        sync();
        if (released) *released = true;
    });
}

void type(const std::string& ascii) {
    for (char c : ascii) {
        const bool upper = c >= 'A' && c <= 'Z';
        const unsigned long sym = upper ? static_cast<unsigned long>(c) : static_cast<unsigned char>(c);
        if (upper) {
            key(XStringToKeysym(std::string(1, c).c_str()), {XK_Shift_L});
        } else {
            key(sym);
        }
    }
}

void click(QPoint at) {
    XTestFakeMotionEvent(dpy(), -1, at.x(), at.y(), CurrentTime);
    sync();
    settle(60);
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    settle(150);
}

void click(const QWidget* w) {
    click(w->mapToGlobal(w->rect().center()));
}

namespace {

// Moves the pointer onto `inside` of `w` (its centre when not given), and the program hears it there.
void pointAt(const QWidget* w, QPoint inside = {-1, -1}) {
    const QPoint at = w->mapToGlobal(inside.x() < 0 ? w->rect().center() : inside);
    XTestFakeMotionEvent(dpy(), -1, at.x(), at.y(), CurrentTime);
    sync();
    settle(60);
}

// A round trip of the program's own to the server: the server made the events sent so far before it
// answers, so the answer comes after them and the program holds them all once it has it, before its
// event loop reads any.
void programHoldsWhatWasSent() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Waits until a click on `w` is through to the program: no one holds the pointer any more (the window
// manager holds it while it looks at a click on a window; a drop-down of the program holds it itself
// while it shows, and the click is already its).
void waitTillTheClickIsThrough(const QWidget* w) {
    QElapsedTimer waited;
    waited.start();
    while (w->window()->windowType() != Qt::Popup &&
           XGrabPointer(dpy(), DefaultRootWindow(dpy()), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime) != GrabSuccess &&
           waited.elapsed() < 5000)
        usleep(1000);
    XUngrabPointer(dpy(), CurrentTime);
    sync();
}

}  // namespace

void clickWithoutWaiting(const QWidget* w) {
    pointAt(w);
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    sync();
}

void typeWithoutWaiting(const std::string& ascii) {
    for (char c : ascii) {
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper) pressKeysym(XK_Shift_L, true);
        const unsigned long sym = keysymOf(c);
        pressKeysym(sym, true);
        pressKeysym(sym, false);
        if (upper) pressKeysym(XK_Shift_L, false);
    }
    sync();
}

void typeAtPace(const std::string& ascii, int gapMs) {
    std::atomic<bool> sent = false;
    std::thread hand([&] {
        // Xlib's connections are not shared between threads: the hand has one of its own.
        Display* own = XOpenDisplay(DisplayString(dpy()));
        if (own) {
            const auto press = [&](unsigned long keysym, bool down) {
                if (const KeyCode code = XKeysymToKeycode(own, keysym))
                    XTestFakeKeyEvent(own, code, down ? True : False, CurrentTime);
                XFlush(own);
            };
            for (char c : ascii) {
                const bool upper = c >= 'A' && c <= 'Z';
                const unsigned long sym = keysymOf(c);
                if (upper) press(XK_Shift_L, true);
                press(sym, true);
                press(sym, false);
                if (upper) press(XK_Shift_L, false);
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            }
            XSync(own, False);
            XCloseDisplay(own);
        }
        sent = true;
    });
    waitUntil([&] { return sent.load(); }, 60000);
    hand.join();
}

void clickAndTypeInOneRead(const QWidget* w, const std::string& ascii, QPoint inside) {
    pointAt(w, inside);
    // The window manager holds a click on a window until it has seen it; keys typed meanwhile would reach
    // the program before the click. The keys go once the click is through.
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    sync();
    waitTillTheClickIsThrough(w);
    typeWithoutWaiting(ascii);
    programHoldsWhatWasSent();
}

void clickAndTypeBeforeItComesThrough(const QWidget* w, const std::string& ascii, QPoint inside) {
    pointAt(w, inside);
    // The test holds the click as a window manager holds it, above the window manager's own hold.
    const Window root = DefaultRootWindow(dpy());
    XGrabButton(dpy(), Button1, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeSync,
                GrabModeAsync, None, None);
    sync();
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    sync();
    typeWithoutWaiting(ascii);
    programHoldsWhatWasSent();  // the keys, before the program hears the click from the pointer
    XAllowEvents(dpy(), ReplayPointer, CurrentTime);
    XUngrabButton(dpy(), Button1, AnyModifier, root);
    sync();
    // And the click too, once the window manager has let it through, before the program reads any.
    waitTillTheClickIsThrough(w);
    programHoldsWhatWasSent();
    while (XPending(dpy())) {
        XEvent e;
        XNextEvent(dpy(), &e);
    }
}

void clickAt(const QWidget* w, QPoint inside) {
    click(w->mapToGlobal(inside));
}

unsigned long xWindow(const QWidget* top) {
    return top ? static_cast<unsigned long>(top->window()->winId()) : 0;
}

std::vector<unsigned long> stacking() {
    return windowList("_NET_CLIENT_LIST_STACKING");
}

bool stackedAbove(const QWidget* above, const QWidget* below) {
    const std::vector<unsigned long> order = stacking();
    int a = -1, b = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        if (order[i] == xWindow(above)) a = i;
        if (order[i] == xWindow(below)) b = i;
    }
    return a >= 0 && b >= 0 && a > b;
}

unsigned long activeWindow() {
    const std::vector<unsigned long> active = windowList("_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

unsigned long transientFor(const QWidget* top) {
    Window parent = 0;
    if (!XGetTransientForHint(dpy(), xWindow(top), &parent)) return 0;
    return parent;
}

QImage shownImage(const QWidget* w) {
    sync();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    XImage* image = XGetImage(dpy(), DefaultRootWindow(dpy()), at.x(), at.y(), w->width(), w->height(),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    QImage shown(w->width(), w->height(), QImage::Format_RGB32);
    for (int y = 0; y < w->height(); ++y)
        for (int x = 0; x < w->width(); ++x)
            shown.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y) & 0xffffff));
    XDestroyImage(image);
    return shown;
}

bool shownWithText(const QWidget* w) {
    const QImage image = shownImage(w);
    if (image.isNull()) return false;
    std::map<QRgb, long> counts;
    long dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++counts[p];
            if (qRed(p) + qGreen(p) + qBlue(p) < 200) ++dark;
        }
    }
    long most = 0;
    for (const auto& [pixel, n] : counts) most = std::max(most, n);
    const long all = static_cast<long>(image.width()) * image.height();
    // Painted: not one colour (an unpainted window is one black or grey box), and some dark strokes.
    return all > 0 && most < all && dark > 20 && dark < all / 2;
}

}  // namespace vt::test::desktop
