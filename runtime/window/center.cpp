// Window centring: reference rectangles, the placing arithmetic and the host's window_center.
#include "window/center.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

#include <cmath>

#include "window/graphics.h"
#include "window/window_object.h"

namespace vt {

namespace {

// Factors are decimals of at most four places (0.5, 0.54, 0.34): held in ten-thousandths so that
// (size difference) x factor is exact and 198.72 truncates to 198, never to 198.71999.
long long tenThousandths(double factor) {
    return std::llround(factor * 10000.0);
}

int place(int origin, int areaSize, int size, double factor, CenterClamp clamp) {
    if (clamp == CenterClamp::OversizeAtOne && size >= areaSize) return origin + 1;
    // C++ integer division truncates toward zero, negative differences included.
    return origin +
           static_cast<int>(static_cast<long long>(areaSize - size) * tenThousandths(factor) / 10000);
}

// A sheet lives inside its frame's sheet area; a pop-up the frame owns has the frame as its parent too,
// but stands on the screen as a window of its own.
bool isSheet(const Window* w) {
    const Window* frame = w->parentWindow();
    return frame && frame->mdiArea() && w->widget() && w->widget()->parentWidget() &&
           !w->widget()->isWindow();
}

// The program's frame as far as `w` is concerned: the frame of a sheet, else the first open MDI frame.
const Window* frameOf(const Window* w) {
    if (isSheet(w)) return w->parentWindow();
    for (const Window* open : openWindows()) {
        if (open->mdiArea()) return open;
    }
    return nullptr;
}

QScreen* screenOf(const Window* w) {
    if (const Window* frame = frameOf(w); frame && frame->widget() && frame->widget()->screen())
        return frame->widget()->screen();
    if (w->widget() && w->widget()->screen()) return w->widget()->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

CenterPoint centerTarget(const Rect& area, int width, int height, double xFactor, double yFactor,
                         CenterClamp clamp) {
    return {place(area.x, area.width, width, xFactor, clamp),
            place(area.y, area.height, height, yFactor, clamp)};
}

std::optional<Rect> centerReference(const Window* w, CenterArea area) {
    if (!w) return std::nullopt;
    Rect r;
    if (area == CenterArea::Screen) {
        QScreen* screen = screenOf(w);
        if (!screen) return std::nullopt;
        const QRect g = screen->geometry();
        r = {pixelsToUnitsX(g.x()), pixelsToUnitsY(g.y()), pixelsToUnitsX(g.width()),
             pixelsToUnitsY(g.height())};
    } else {
        const Window* parent = w->parentWindow();
        if (!parent || !parent->widget()) return std::nullopt;
        r.width = parent->workspaceWidth();
        r.height = parent->workspaceHeight();
        // A top-level window is moved in screen coordinates: start from where the parent's work space is
        // on the screen. A sheet or child window is moved inside that work space already.
        const QWidget* moved = w->widget();
        if (moved && moved->isWindow() && !isSheet(w)) {
            const QPoint origin = parent->widget()->mapToGlobal(
                QPoint(unitsToPixelsX(parent->workspaceX()), unitsToPixelsY(parent->workspaceY())));
            r.x = pixelsToUnitsX(origin.x());
            r.y = pixelsToUnitsY(origin.y());
        }
    }
    if (r.width < 1 || r.height < 1) return std::nullopt;
    return r;
}

int centerWindow(Window* w, CenterArea area, double xFactor, double yFactor, CenterClamp clamp) {
    const std::optional<Rect> reference = centerReference(w, area);
    if (!reference) return -1;
    const CenterPoint p = centerTarget(*reference, w->width(), w->height(), xFactor, yFactor, clamp);
    w->move(p.x, p.y);
    return 1;
}

int window_center(Window* w) {
    if (!w) return -1;
    // While the program's frame is open, the desk placed a window of its own inside the frame's work area
    // as it opened: centred on the screen it would lie over the frame's menu and toolbar. A window shown
    // there already stays where it is (a refresh calls this again).
    if (!isSheet(w) && w->widget() && w->widget()->isWindow() && w->widget()->isVisible()) {
        if (const Window* frame = frameOf(w);
            frame && frame != w && frame->widget() && frame->widget()->isVisible())
            return 1;
    }
    const CenterArea area = isSheet(w) ? CenterArea::ParentWorkspace : CenterArea::Screen;
    return centerWindow(w, area, 0.5, 0.5, CenterClamp::OversizeAtOne);
}

}  // namespace vt
