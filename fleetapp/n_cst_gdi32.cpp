/*
 * Imitates handle-based drawing calls on top of QImage and QPainter. Bitmaps, surfaces and windows
 * sit in three maps keyed by handle, and imageOf turns a surface handle into the image to draw on:
 * a window's frame image or the selected bitmap. A caption is composed by loading the skin,
 * selecting it into a memory surface, drawing bar, icon, text and buttons on a second memory
 * surface, and copying that to a window surface with bitblt. releasedc then has the window show
 * its frame image. Failures are answered with 0 or false.
 */
#include "n_cst_gdi32.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "window/graphics.h"

namespace {

// A tagrect excludes its right and bottom edge while a QRect built from two points includes them,
// hence the minus one: left 10 and right 32 give the columns 10 to 31, a width of 22.
QRect toQRect(const tagrect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

n_cst_gdi32& guo_gdi() {
    static n_cst_gdi32 gdi;
    return gdi;
}

// Windows, surfaces and bitmaps draw from one counter, so the first handle is 0x1001 and a surface
// handle is not mistaken for a window handle.
unsigned long n_cst_gdi32::next() {
    return ++next_;
}

// The map keeps a plain pointer and does not own the window, so a window has to unregister before
// it is destroyed.
unsigned long n_cst_gdi32::registerWindow(n_cst_gdi32_window* window) {
    const unsigned long hwnd = next();
    windows_[hwnd] = window;
    return hwnd;
}

void n_cst_gdi32::unregisterWindow(unsigned long hwnd) {
    windows_.erase(hwnd);
    // Surfaces still open on the window lose their link to it; imageOf then finds neither window
    // nor bitmap and answers null.
    for (auto& [dc, s] : surfaces_)
        if (s.window == hwnd) s.window = 0;
}

n_cst_gdi32_window* n_cst_gdi32::windowOf(unsigned long hwnd) const {
    const auto w = windows_.find(hwnd);
    return w == windows_.end() ? nullptr : w->second;
}

// The pointer leads into a map entry or into the window's own image, so it must not be kept past
// the deletion of that bitmap or window.
QImage* n_cst_gdi32::imageOf(unsigned long dc) {
    const auto s = surfaces_.find(dc);
    if (s == surfaces_.end()) return nullptr;
    if (s->second.window) {
        n_cst_gdi32_window* w = windowOf(s->second.window);
        return w ? &w->frameImage() : nullptr;
    }
    const auto b = bitmaps_.find(s->second.bitmap);
    return b == bitmaps_.end() ? nullptr : &b->second;
}

// Returns the bitmap selected before, so a caller can put it back. The answer 0 stands both for a
// refusal and for a surface that had no bitmap; passing 0 as the object clears the selection.
unsigned long n_cst_gdi32::selectobject(unsigned long dc, unsigned long object) {
    const auto s = surfaces_.find(dc);
    if (s == surfaces_.end() || s->second.window) return 0;
    if (object && !bitmaps_.count(object)) return 0;
    const unsigned long previous = s->second.bitmap;
    s->second.bitmap = object;
    return previous;
}

bool n_cst_gdi32::deleteobject(unsigned long object) {
    if (!bitmaps_.erase(object)) return false;
    // A deleted bitmap is also taken out of the surfaces showing it, so they hold no handle to a
    // missing image.
    for (auto& [dc, s] : surfaces_)
        if (s.bitmap == object) s.bitmap = 0;
    return true;
}

bool n_cst_gdi32::bitblt(unsigned long destdc, long x, long y, long width, long height, unsigned long srcdc,
                         long srcx, long srcy, unsigned long) {
    QImage* dest = imageOf(destdc);
    QImage* src = imageOf(srcdc);
    if (!dest || !src || dest->isNull() || src->isNull() || width <= 0 || height <= 0) return false;
    const QRect wanted(static_cast<int>(srcx), static_cast<int>(srcy), static_cast<int>(width),
                       static_cast<int>(height));
    // The part outside the source is cut off and the target shifted to match: with srcx -5 and
    // width 20, columns 0 to 14 are copied and land 5 pixels right of x.
    const QRect from = wanted.intersected(src->rect());
    if (from.isEmpty()) return false;
    QPainter p(dest);
    // Source mode replaces the target pixels instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(
        QPoint(static_cast<int>(x) + from.x() - wanted.x(), static_cast<int>(y) + from.y() - wanted.y()),
        *src, from);
    return true;
}

unsigned long n_cst_gdi32::getwindowdc(unsigned long hwnd) {
    if (!windowOf(hwnd)) return 0;
    const unsigned long dc = next();
    surfaces_[dc] = Surface{hwnd, 0};
    return dc;
}

unsigned long n_cst_gdi32::createcompatibledc(unsigned long) {
    const unsigned long dc = next();
    surfaces_[dc] = Surface{};
    return dc;
}

bool n_cst_gdi32::deletedc(unsigned long dc) {
    const auto s = surfaces_.find(dc);
    if (s == surfaces_.end() || s->second.window) return false;
    // A memory surface owns the image composed into it (the output surface); a selected bitmap stays.
    if (s->second.bitmap && s->second.bitmap & 0x80000000UL) bitmaps_.erase(s->second.bitmap);
    surfaces_.erase(s);
    return true;
}

// The surface must belong to the given window. Releasing it is the moment the drawing becomes
// visible, so it comes after the last drawing call.
int n_cst_gdi32::releasedc(unsigned long hwnd, unsigned long dc) {
    const auto s = surfaces_.find(dc);
    if (s == surfaces_.end() || s->second.window != hwnd) return 0;
    surfaces_.erase(s);
    if (n_cst_gdi32_window* w = windowOf(hwnd)) w->presentFrame();
    return 1;
}

bool n_cst_gdi32::offsetrect(tagrect& rect, long dx, long dy) const {
    rect.left += static_cast<int32_t>(dx);
    rect.right += static_cast<int32_t>(dx);
    rect.top += static_cast<int32_t>(dy);
    rect.bottom += static_cast<int32_t>(dy);
    return true;
}

// The one region accepted is 0, which removes the window's mask and makes it rectangular again.
int n_cst_gdi32::setwindowrgn(unsigned long hwnd, unsigned long region, bool) {
    n_cst_gdi32_window* w = windowOf(hwnd);
    if (!w || region != 0) return 0;
    w->frameWidget()->clearMask();
    return 1;
}

long n_cst_gdi32::getsystemmetrics(long index) const {
    return index == 4 ? kCaptionHeight : 0;
}

long n_cst_gdi32::of_loadbmp(const std::string& file) {
    if (file.empty()) return 0;
    QImage image(vt::picturePath(file));
    if (image.isNull()) return 0;
    // The top bit is kept clear because it marks images owned by a surface, which deletedc erases
    // together with the surface.
    const unsigned long bmp = next() & 0x7fffffffUL;
    bitmaps_[bmp] = image.convertToFormat(QImage::Format_RGB32);
    return static_cast<long>(bmp);
}

// The skin region: the window's rectangle with its two top corners rounded off.
long n_cst_gdi32::of_draw_winrgn(long hwnd, tagrect& rect) {
    n_cst_gdi32_window* w = windowOf(static_cast<unsigned long>(hwnd));
    if (!w) return 0;
    QWidget* top = w->frameWidget();
    const int width = top->width(), height = top->height();
    rect = tagrect{0, 0, width, height};
    // A maximized window keeps square corners, so an earlier mask is removed; rect is already
    // filled in for the caller.
    if (w->maximized()) {
        top->clearMask();
        return 1;
    }
    QRegion region(0, 0, width, height);
    // Row 0 loses two pixels at each end and row 1 loses one: at width 800 these are columns 0, 1,
    // 798 and 799, then 0 and 799.
    region -= QRegion(0, 0, 2, 1);
    region -= QRegion(0, 1, 1, 1);
    region -= QRegion(width - 2, 0, 2, 1);
    region -= QRegion(width - 1, 1, 1, 1);
    top->setMask(region);
    return 1;
}

long n_cst_gdi32::of_drawico(const std::string& icon, long dc, int x, int y) {
    QImage* out = imageOf(static_cast<unsigned long>(dc));
    if (!out || out->isNull() || icon.empty()) return 0;
    const QIcon i = vt::iconFromName(icon);
    if (i.isNull()) return 0;
    QPainter p(out);
    i.paint(&p, QRect(x, y, 16, 16));
    return 1;
}

long n_cst_gdi32::of_textout(long dc, const std::string& text, long color, int alignment,
                             const tagrect& rect) {
    QImage* out = imageOf(static_cast<unsigned long>(dc));
    if (!out || out->isNull()) return 0;
    QPainter p(out);
    p.setPen(vt::colorFromLong(color));
    p.setFont(vt::makeFont("宋体", -9, 700));
    const Qt::Alignment h = alignment == 1   ? Qt::AlignHCenter
                            : alignment == 2 ? Qt::AlignRight
                                             : Qt::AlignLeft;
    const QRect r = toQRect(rect);
    // Text wider than the rectangle is shortened with an ellipsis at its right end.
    p.drawText(r, h | Qt::AlignTop | Qt::TextSingleLine,
               p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, r.width()));
    return 1;
}

// The output surface receives a window-wide image of the caption bar: the skin's active or inactive bar
// stretched across, at the caption's place in the window.
long n_cst_gdi32::of_draw_caption(bool active, long skindc, long outputdc, const tagrect& caption) {
    QImage* skin = imageOf(static_cast<unsigned long>(skindc));
    const auto s = surfaces_.find(static_cast<unsigned long>(outputdc));
    if (!skin || skin->isNull() || s == surfaces_.end() || s->second.window) return 0;
    if (!s->second.bitmap) s->second.bitmap = next() | 0x80000000UL;  // owned by the surface
    // std::map does not move its entries on insertion, so the skin pointer fetched above stays
    // valid here.
    QImage& out = bitmaps_[s->second.bitmap];
    // Right plus left gives the full window width when both margins are equal: a caption from 4 to
    // 796 makes an image 800 wide. The image starts at row 0, so the caption keeps its window
    // coordinates.
    out = QImage(std::max(1, static_cast<int>(caption.right + caption.left)),
                 std::max(1, static_cast<int>(caption.bottom)), QImage::Format_RGB32);
    QPainter p(&out);
    // The skin holds the active bar in columns 0 to 239 and the inactive one in 240 to 479.
    p.drawImage(out.rect(), *skin, QRect(active ? 0 : kBarWidth, 0, kBarWidth, skin->height()));
    return 1;
}

long n_cst_gdi32::of_getbmpsize(long bmp, int& width, int& height) const {
    const auto b = bitmaps_.find(static_cast<unsigned long>(bmp));
    if (b == bitmaps_.end()) return 0;
    width = b->second.width();
    height = b->second.height();
    return 1;
}

long n_cst_gdi32::of_getwincaptionrect(long hwnd, tagrect& rect) const {
    n_cst_gdi32_window* w = windowOf(static_cast<unsigned long>(hwnd));
    if (!w) return 0;
    rect = w->captionRect();
    return 1;
}

// Close at the right end of the caption, maximize (or restore) and minimize to its left; a box the window
// does not have keeps its place and shows the bar.
long n_cst_gdi32::of_draw_captionbutton(bool active, long skindc, long outputdc, std::vector<tagrect>& rects,
                                        long hwnd) {
    QImage* skin = imageOf(static_cast<unsigned long>(skindc));
    QImage* out = imageOf(static_cast<unsigned long>(outputdc));
    n_cst_gdi32_window* w = windowOf(static_cast<unsigned long>(hwnd));
    if (!skin || !out || !w || out->isNull()) return 0;
    // Each button's rectangle goes to its index minus one, so entries 1 to 3 are filled and entry
    // 0 is left as it was.
    if (rects.size() < 4) rects.resize(4);
    const tagrect caption = w->captionRect();
    const int top = caption.top, bottom = caption.bottom;
    int right = caption.right - 2;
    struct Button {
        int index;
        int source;
        bool shown;
    };
    const Button buttons[] = {
        {4, kCloseX, true},
        {3, w->maximized() ? kRestoreX : kMaximizeX, w->maxBox()},
        {2, kMinimizeX, w->minBox()},
    };
    QPainter p(out);
    if (!active) p.setOpacity(0.6);
    for (const Button& b : buttons) {
        // The rectangle is stored even for a hidden button. With caption.right 796, close spans
        // 772 to 794, maximize 748 to 770 and minimize 724 to 746.
        rects[b.index - 1] = tagrect{right - kButtonWidth, top, right, bottom};
        if (b.shown)
            p.drawImage(QPoint(right - kButtonWidth, top), *skin,
                        QRect(b.source, 0, kButtonWidth, skin->height()));
        right -= kButtonWidth + 2;
    }
    return 1;
}

// Four frame lines from the outside in, in the four colours.
long n_cst_gdi32::of_draw_boder(long hwnd, long windc, long color1, long color2, long color3, long color4) {
    n_cst_gdi32_window* w = windowOf(static_cast<unsigned long>(hwnd));
    QImage* out = imageOf(static_cast<unsigned long>(windc));
    if (!w || !out || out->isNull()) return 0;
    QPainter p(out);
    const long colors[] = {color1, color2, color3, color4};
    for (int i = 0; i < 4; ++i) {
        p.setPen(vt::colorFromLong(colors[i]));
        p.drawRect(i, i, out->width() - 1 - 2 * i, out->height() - 1 - 2 * i);
    }
    return 1;
}
