/*
 * Paints a push button into an off-screen frame and runs its mouse, keyboard and hover behaviour
 * from events. The handlers first set the state flags and colours and then redraw, because
 * painting reads both. of_init turns the style into colours or a skin, of_init_draw refreshes the
 * cached pictures and background, and of_paint composes the frame and shows it. measure has to run
 * before of_init_draw, since the background takes its size from it. While allowdraw is false each
 * handler returns at once; of_allowdraw makes up for the skipped start.
 */
#include "uo_coolbutton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "text/text.h"
#include "window/tooltip.h"

namespace {

// These are symbolic system colours, not RGB values; they must go through vt::colorFromLong before
// they reach a pen.
constexpr long kSysWindowText = vt::kSystemColorBase + 8;
constexpr long kSysBtnHighlight = vt::kSystemColorBase + 20;
constexpr long kSysBtnShadow = vt::kSystemColorBase + 16;

// One flag for the whole program, shared by all buttons; the setter writes through the returned
// reference.
bool& skinLibraryAvailable() {
    static bool available = true;
    return available;
}

// A tagrect excludes its right and bottom edges, so the differences are the true size: {0, 0, 90,
// 36} gives 90 x 36 pixels, with QRect::right() at 89.
QRect toQRect(const tagrect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Gradient bands can run past their end colour: 255 to 0 in 5 steps moves by -51, and a sixth band
// would be -51. QColor does not accept values outside 0 to 255.
QColor componentsColor(int r, int g, int b) {
    return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// The skin strips of the program: five faces side by side (normal, pressed, disabled, hot, default),
// each w x h, drawn here rather than read from a library file. Null for a name the library lacks.
QImage skinStrip(const std::string& name) {
    struct Skin {
        const char* name;
        int w, h;
        QColor top, bottom, edge;
    };
    static const Skin kSkins[] = {
        {"RESOURCE_XP_Corona", 90, 36, QColor(253, 253, 253), QColor(196, 214, 240), QColor(0, 60, 116)},
        {"RESOURCE_XP_Platinum", 75, 23, QColor(255, 255, 255), QColor(214, 214, 206), QColor(120, 120, 110)},
        {"RESOURCE_XP_blue", 59, 23, QColor(230, 240, 255), QColor(120, 160, 225), QColor(20, 60, 150)},
    };
    const Skin* skin = nullptr;
    for (const Skin& s : kSkins) {
        if (name == s.name) skin = &s;
    }
    if (!skin) return {};
    QImage strip(skin->w * 5, skin->h, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // The face numbers must match what skinFace returns, since of_drawborder_xp finds a face at
    // its number times the face width.
    for (int face = 0; face < 5; ++face) {
        QColor top = skin->top, bottom = skin->bottom, edge = skin->edge;
        if (face == 1) std::swap(top, bottom);  // pressed: the light runs the other way
        if (face == 2) {
            top = QColor(245, 244, 234);
            bottom = QColor(224, 223, 213);
            edge = QColor(201, 199, 186);
        }
        if (face == 3) edge = QColor(232, 165, 40);   // hot: a warm rim
        if (face == 4) edge = QColor(105, 130, 238);  // default: a blue rim
        // The half-pixel inset puts a 1-pixel outline exactly on the face's outer pixels. Face 1
        // of a 90-pixel skin spans 90.5 to 179.5 and so does not bleed into its neighbours.
        const QRectF r(face * skin->w + 0.5, 0.5, skin->w - 1, skin->h - 1);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setBrush(g);
        // The wider rim of the hot and default faces reaches 1 pixel to each side of its path, so
        // the rectangle below shrinks by another half pixel to keep it inside the face.
        p.setPen(QPen(edge, face >= 3 ? 2 : 1));
        p.drawRoundedRect(
            r.adjusted(face >= 3 ? 0.5 : 0, face >= 3 ? 0.5 : 0, face >= 3 ? -0.5 : 0, face >= 3 ? -0.5 : 0),
            3, 3);
    }
    return strip;
}

// DrawEdge with one edge on all four sides: `topLeft` on the top and left lines, `bottomRight` on the
// bottom and right lines, on the rectangle's outermost pixels.
void drawEdge(QPainter& p, const tagrect& r, long topLeft, long bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    p.setPen(vt::colorFromLong(topLeft));
    p.drawLine(r.left, r.top, r.right - 1, r.top);
    p.drawLine(r.left, r.top, r.left, r.bottom - 1);
    // Drawn second, so the two corners shared with the first pair of lines, top right and bottom
    // left, take this colour.
    p.setPen(vt::colorFromLong(bottomRight));
    p.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    p.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void uo_coolbutton::setSkinLibraryAvailable(bool available) {
    // Only of_init answers a missing library by falling back to style 5, so a button that already
    // has its skin is not restyled by this call.
    skinLibraryAvailable() = available;
}

// The button paints itself and takes its own mouse, space and Enter: it is owner-drawn from the start,
// whatever kind of push button (default or not) it is placed as. Other keys, the focus and the right
// button go on to the runtime's handling.
uo_coolbutton::uo_coolbutton()
    : OwnerDrawnButton({.paint = "ue_paint",
                        .mouseDown = "ue_lbuttondown",
                        .mouseUp = "ue_lbuttonup",
                        .mouseDoubleClick = "ue_lbuttondblclk",
                        .mouseMove = "ue_mousemove",
                        .keyDown = "ue_keydown",
                        .keyUp = "ue_keyup",
                        .resize = "ue_size",
                        .enable = "ue_enable"},
                       {kSpace, kEnter}) {
    setClassName("uo_coolbutton");
    resize(361, 120);
    setFont("宋体", -9, 400);
    setText("确定");

    // Prepares sizes and colours only; the first ue_paint composes the frame.
    on("constructor", [this](vt::Args&) {
        if (!allowdraw) return;
        measure();
        of_init();
    });
    on("destructor", [this](vt::Args&) {
        if (!allowdraw) return;
        of_destroyrc();
        if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
        // Zeroed so that the C++ destructor does not destroy the same tooltip window again.
        hwndtt = 0;
    });
    on("getfocus", [this](vt::Args&) {
        // Focus changes nothing but the dotted rectangle, so the cached pictures and background
        // can be used as they are.
        if (allowdraw) of_paint();
    });
    on("ue_paint", [this](vt::Args&) -> vt::Value {
        if (!allowdraw) return {};
        // A paint that follows a frame just composed only shows it; any other composes a new one from the
        // cached pictures and background.
        if (!frameCurrent_ || !inPaint()) of_init_draw();
        // A composed frame counts for one paint. Without this reset, later paints would go on
        // showing an old one.
        frameCurrent_ = false;
        return 1;
    });
    on("ue_size", [this](vt::Args&) {
        if (!allowdraw) return;
        // The size decides both the picture size and the background, so the caches are dropped
        // first. measure then has to come before the redraw, which reads winrect, ii_bkw and
        // ii_bkh.
        of_destroyrc();
        measure();
        of_init_draw();
    });
    on("ue_enable", [this](vt::Args&) -> vt::Value {
        if (!allowdraw) return {};
        // ib_captured also means "hot" to the painting code; clearing it keeps a disabled button
        // from being drawn as hovered.
        if (!enabled()) ib_captured = false;
        of_init_draw();
        return 1;
    });

    on("ue_lbuttondown", [this](vt::Args&) {
        if (!allowdraw) return;
        // A mouse press and a space-bar press exclude each other; whichever came first runs to its
        // end.
        if (ib_keydown || ib_mousedown) return;
        setPressedColors();
        ib_mousedown = true;
        ib_pushdown = true;
        // Comes after the flags, so a repaint caused by the focus change already shows the pressed
        // state.
        setFocus();
        of_init_draw();
    });

    on("ue_mousemove", [this](vt::Args& a) {
        if (!allowdraw) return;
        const long long x = a.toLong(1), y = a.toLong(2);
        if (tooltiptype == 1 || tooltiptype == 2) {
            // The tooltip window is made on the first move, and the tag is read only then; a tag
            // changed later does not reach the registered tip.
            if (hwndtt <= 0) {
                tipstyle = tooltiptype == 1 ? style_normal : style_balloontip;
                of_controlregister(this, tag(), 0);
            }
            of_showtip(this);
        }
        bool lb_captured = ib_captured;
        const bool lb_pushdown = ib_pushdown;
        // The first move over the button takes the mouse capture, so that moves outside it still
        // arrive and leaving can be noticed. From then on ib_captured stands for the hot look as
        // well. With the space bar held, nothing is captured.
        if (!ib_captured) {
            if (ib_keydown) return;
            setCapture();
            ib_captured = true;
            ib_mousein = true;
            if (!ib_pushdown) of_paint();
            return;
        }
        if (ib_keydown) return;
        if (outside(x, y)) {
            // Without a press the capture ends here. With the button held it is kept, so that
            // dragging back in can restore the pressed look.
            if (!ib_pushdown) {
                ib_captured = false;
                releaseCapture();
            }
            lb_captured = ib_captured;
            // ib_mousein makes the leaving frame appear once instead of on every outside move.
            // Both flags are cleared just for composing a resting frame and then put back from the
            // saved copies: a press dragged outside looks released, yet ib_pushdown is true again
            // afterwards.
            if (ib_mousein) {
                setText(text());
                ib_captured = false;
                ib_pushdown = false;
                setNormalColors();
                of_init_draw();
                ib_mousein = false;
                ib_captured = lb_captured;
                ib_pushdown = lb_pushdown;
            }
        } else if (!ib_mousein) {
            ib_mousein = true;
            // Dragged back in with the button still held: the pressed colours return, and they
            // need of_init_draw because the gradient must be rebuilt.
            if (ib_pushdown) {
                ib_captured = true;
                setPressedColors();
                of_init_draw();
                ib_captured = lb_captured;
            } else {
                setNormalColors();
                of_paint();
            }
        }
    });

    on("ue_lbuttonup", [this](vt::Args& a) -> vt::Value {
        if (!allowdraw) return {};
        if (ib_keydown) return 1;
        // A release without a press that began here, such as the second one of a double click, is
        // ignored.
        if (!ib_mousedown) return {};
        // Letting go outside cancels the click. It also drops the hot state before the redraw
        // below, so the button comes to rest.
        if (outside(a.toLong(1), a.toLong(2))) {
            ib_captured = false;
        } else if (ib_pushdown && enabled()) {
            postEvent("clicked");
        }
        releaseCapture();
        setNormalColors();
        ib_mousedown = false;
        ib_pushdown = false;
        // Redrawn before ib_captured is cleared, so after a release inside the button still looks
        // hot. Clearing the flag afterwards lets the next move take the capture again.
        of_init_draw();
        ib_captured = false;
        return {};
    });

    // The second press of a double click starts nothing: ib_mousedown stays false, so one double
    // click posts a single "clicked".
    on("ue_lbuttondblclk", [this](vt::Args&) -> vt::Value {
        if (!allowdraw) return {};
        return 1;
    });

    on("ue_keydown", [this](vt::Args& a) -> vt::Value {
        if (!allowdraw) return {};
        // ib_keydown also swallows the repeats the keyboard sends while the space bar is held.
        if (ib_mousedown || ib_keydown) return {};
        const long long key = a.toLong(0);
        if (key == kSpace) {
            setPressedColors();
            ib_keydown = true;
            ib_pushdown = true;
            of_init_draw();
            if (!vt::KeyDown(vt::KeySpaceBar)) {
                // The key is up already: the whole press happens now.
                setNormalColors();
                ib_keydown = false;
                ib_pushdown = false;
                setFocus();
                of_init_draw();
                postEvent("clicked");
                return 1;
            }
            // A default button answers 1 here and posts its click from ue_keyup when the key is
            // released.
            if (isDefaultButton()) return 1;
            return {};
        }
        if (key == kEnter) {
            // A disabled button is not activated by Enter, whatever has the focus.
            if (!enabled()) return {};
            postEvent("clicked");
            return 1;
        }
        return {};
    });

    on("ue_keyup", [this](vt::Args& a) -> vt::Value {
        if (!allowdraw) return {};
        if (ib_mousedown) return 1;
        // Ends only a press that ue_keydown began; a space released here after being pressed
        // elsewhere changes nothing.
        if (a.toLong(0) == kSpace && ib_keydown) {
            setNormalColors();
            ib_keydown = false;
            ib_pushdown = false;
            of_init_draw();
            ib_captured = false;
            if (isDefaultButton() && enabled()) postEvent("clicked");
        }
        return {};
    });
}

uo_coolbutton::~uo_coolbutton() {
    // Covers a tooltip window the destructor event left behind, as it does while allowdraw is
    // false.
    if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
}

// Pressing swaps the ends of the gradient. The new colours show only after of_loadbkbmp has
// rebuilt the background, so of_init_draw must follow; of_paint alone would reuse the old one.
void uo_coolbutton::setPressedColors() {
    colorfrom = colorend;
    colorto = colorstart;
}

void uo_coolbutton::setNormalColors() {
    colorfrom = colorstart;
    colorto = colorend;
}

bool uo_coolbutton::outside(long long x, long long y) const {
    // Works in layout units. The right edge is excluded and the bottom edge included: on a 361 x
    // 120 button x 361 is outside while y 120 is still inside.
    return x < 0 || y < 0 || x >= width() || y > height();
}

// The client rectangle and the background size in pixels, from the button's size.
void uo_coolbutton::measure() {
    ii_bkw = vt::unitsToPixelsX(width());
    ii_bkh = vt::unitsToPixelsY(height());
    winrect = tagrect{0, 0, widget()->width(), widget()->height()};
}

// ---------------------------------------------------------------------------------------------------------
// Style table

uo_coolbutton::StyleLook uo_coolbutton::styleLook(long s) {
    StyleLook look;
    switch (s) {
        case 0:
        case 6:
            look.colorfrom = vt::RGB(255, 255, 255);
            look.colorto = vt::RGB(179, 213, 243);
            break;
        case 1:
            look.colorfrom = vt::RGB(255, 255, 255);
            look.colorto = vt::RGB(179, 213, 243);
            look.gradienttype = 3;
            break;
        case 2:
            look.colorfrom = 16777215;
            look.colorto = 8882055;
            break;
        case 3:
        case 4:
            look.colorfrom = 13554646;
            look.colorto = 13554646;
            break;
        case 7:
            // 36 and 90 repeat the face size in skinStrip's table. They locate the face and its
            // edges within the strip, so both tables must change together. Skins keep the colours
            // the button already has.
            look = StyleLook{true, 0, 0, 1, "RESOURCE_XP_Corona", 36, 90, 5};
            break;
        case 8:
            look = StyleLook{true, 0, 0, 1, "RESOURCE_XP_Platinum", 23, 75, 5};
            break;
        case 9:
            look = StyleLook{true, 0, 0, 1, "RESOURCE_XP_blue", 23, 59, 5};
            break;
        default:  // 5 and every value outside the table
            look.colorfrom = 16777215;
            look.colorto = 12500640;
            break;
    }
    return look;
}

void uo_coolbutton::of_init() {
    gradienttype = 1;
    ib_xp = false;
    winrect = tagrect{0, 0, widget()->width(), widget()->height()};
    const StyleLook look = styleLook(style);
    gradienttype = look.gradienttype;
    if (!look.keepColors) {
        colorfrom = look.colorfrom;
        colorto = look.colorto;
    }
    if (!look.resbmp.empty()) {
        resbmp = look.resbmp;
        bmpbkheight = look.bmpbkheight;
        offsetwidht = look.offsetwidht;
        minlength = look.minlength;
        // Set before the call, because of_loadbkbmp chooses between skin and gradient by this
        // flag.
        ib_xp = true;
        if (of_loadbkbmp() < 0) {
            // The style itself is overwritten, so a later of_init stays with the plain gradient
            // even if the library is available by then.
            style = 5;
            colorfrom = 16777215;
            colorto = 12500640;
            ib_xp = false;
        }
    }
    // Remembers the resting colours. setPressedColors and setNormalColors copy from these two, so
    // they must be set before the first press.
    colorstart = colorfrom;
    colorend = colorto;
}

// ---------------------------------------------------------------------------------------------------------
// Layout

int uo_coolbutton::autoPicSize(int widthPixels, int heightPixels) {
    // Nine tenths of the shorter side, rounded down to a multiple of 8: 60 x 23 gives 20.7, then
    // 20, then 16. A side below 9 pixels gives 0.
    const int shorter = static_cast<int>(std::min(widthPixels, heightPixels) * 0.9);  // truncated
    return static_cast<int>(shorter / 8.0) * 8;
}

// The picture size in effect; a requested size that does not fit grows the button (never shrinks it).
int uo_coolbutton::of_getpicsize() {
    const int w = vt::unitsToPixelsX(width());
    const int h = vt::unitsToPixelsY(height());
    if (picsize < 1) return autoPicSize(w, h);
    if (w < picsize) resize(vt::pixelsToUnitsX(picsize) + 2, height());
    if (h < picsize) resize(width(), vt::pixelsToUnitsY(picsize) + 2);
    return picsize;
}

// Cuts a strip of `s` pixels off the side given by the alignment and leaves the rest, less one
// pixel, to the text. For a 100-pixel width, alignment 0 and size 16, the picture ends at 16 and
// the text starts at 17. An alignment outside 0 to 3 leaves both rectangles whole, so picture and
// text overlap.
void uo_coolbutton::of_getrect(int aa_align, const tagrect& cb, tagrect& pic, tagrect& text, int s) {
    text = cb;
    pic = cb;
    switch (aa_align) {
        case 0:
            pic.right = cb.left + s;
            text.left = cb.left + s + 1;
            break;
        case 1:
            pic.bottom = cb.top + s;
            text.top = cb.top + s + 1;
            break;
        case 2:
            pic.left = cb.right - s;
            text.right = cb.right - s - 1;
            break;
        case 3:
            pic.top = cb.bottom - s;
            text.bottom = cb.bottom - s - 1;
            break;
        default:
            break;
    }
}

void uo_coolbutton::pictureOrigin(int align, const tagrect& picrect, int s, int& x, int& y) {
    const int H = picrect.bottom - picrect.top;
    const int W = picrect.right - picrect.left;
    switch (align) {
        // The vertical margin is used horizontally too: height 30 and size 16 give x 7 and y 7. On
        // the right (case 2) a strip starting at 84 gives x 77, so the picture ends 7 pixels
        // before the edge at 100. Other alignments leave x and y as the caller set them.
        case 0:
            y = static_cast<int>((H - s) * 0.5);
            x = y;
            break;
        case 2:
            y = static_cast<int>((H - s) * 0.5);
            x = picrect.left - y;
            break;
        case 1:
            x = static_cast<int>((W - s) * 0.5);
            y = x;
            break;
        case 3:
            x = static_cast<int>((W - s) * 0.5);
            y = picrect.top - x;
            break;
        default:
            break;
    }
}

tagrect uo_coolbutton::focusRect(const tagrect& r) {
    return tagrect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
}

std::string uo_coolbutton::tipText(std::string_view tag) {
    return vt::Left(tag, kTipBytes);
}

// ---------------------------------------------------------------------------------------------------------
// Colours and gradients

void uo_coolbutton::of_color2rgb(long c, int& r, int& g, int& b) {
    // Blue is the highest byte and red the lowest, and each step needs the one before: 13554646
    // gives blue 206, then green 211, and the remainder 214 is red.
    b = static_cast<int>(c / 65536);
    g = static_cast<int>((c - 65536L * b) / 256);
    r = static_cast<int>(c - 256L * g - 65536L * b);
}

// Returns the fills in paint order; later bands may cover earlier ones, so the order must be kept.
// Colour values are not limited to 0 to 255 here, of_gradientfill does that. A style outside the
// four gradients gives one band in `solid` and ignores `from` and `to`.
std::vector<uo_coolbutton::Band> uo_coolbutton::gradientBands(tagrect rect, long from, long to, int s,
                                                              long solid) {
    std::vector<Band> out;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int n = 0;
    switch (s) {
        case style_hgradient:
            n = width;
            break;
        case style_vgradient:
            n = height;
            break;
        case style_vheadergradient:
        case style_vedgegradient:
            n = static_cast<int>(height * 0.5);
            break;
        default: {
            int r, g, b;
            of_color2rgb(solid, r, g, b);
            out.push_back(Band{rect, r, g, b});
            return out;
        }
    }
    if (n <= 0) return out;  // no steps: nothing is painted
    int r1, g1, b1, r2, g2, b2;
    of_color2rgb(from, r1, g1, b1);
    of_color2rgb(to, r2, g2, b2);
    // Whole-number steps, so a gradient may stop short of its end colour: 255 to 179 over 30 rows
    // moves by 2 and reaches 195. A difference smaller than `n` gives step 0, and that channel
    // stays flat.
    auto step = [n](int a, int z) {
        const int v = std::abs(z - a) / n;
        return z < a ? -v : v;
    };
    const int vr = step(r1, r2), vg = step(g1, g2), vb = step(b1, b2);
    const int last = (s == style_hgradient || s == style_vgradient) ? n + 1 : n;
    for (int i = 1; i <= last; ++i) {
        const int r = r1 + i * vr, g = g1 + i * vg, b = b1 + i * vb;
        if (s == style_hgradient) {
            out.push_back(Band{{rect.left + i - 1, rect.top, rect.left + i, rect.bottom}, r, g, b});
            continue;
        }
        out.push_back(Band{{rect.left, rect.top + i - 1, rect.right, rect.top + i}, r, g, b});
        // Each pass also overpaints the rows from the next one to near the far edge, so what it
        // leaves uncovered keeps the earlier colours and mirrors the top. At height 10, pass 3
        // fills row 2 and rows 3 to 8; pass 4 stops at row 7 and leaves row 8 in pass 3's colour.
        if (s == style_vedgegradient) {
            // The second fill covers the rows from the far edge back towards the middle.
            const int top = rect.top + i, bottom = rect.bottom - i + 2;
            if (bottom > top) out.push_back(Band{{rect.left, top, rect.right, bottom}, r, g, b});
        }
    }
    // The gradient covers the upper half only and the rest takes its last colour: height 23 has 11
    // steps, and rows 11 to 22 are filled here. lastBand refers into `out`, so it must not be used
    // once push_back has run.
    if (s == style_vheadergradient && rect.top + n < rect.bottom) {
        const Band& lastBand = out.back();
        out.push_back(
            Band{{rect.left, rect.top + n, rect.right, rect.bottom}, lastBand.r, lastBand.g, lastBand.b});
    }
    return out;
}

void uo_coolbutton::of_gradientfill(QPainter& hdc, tagrect rect, long ai_colorfrom, long ai_colorto,
                                    int ai_style) {
    // The solid colour comes from the member colorfrom, not from ai_colorfrom.
    for (const Band& band : gradientBands(rect, ai_colorfrom, ai_colorto, ai_style, colorfrom)) {
        hdc.fillRect(toQRect(band.rect), componentsColor(band.r, band.g, band.b));
    }
}

// Prepares the background: the skin strip, or the gradient over the client rectangle. Rebuilt only when
// the skin, the colours, the gradient kind or the size changed. 1 when the skin library was there, else -1.
int uo_coolbutton::of_loadbkbmp() {
    if (ib_xp) {
        if (!skinLibraryAvailable()) return -1;
        const std::string key = "skin|" + resbmp;
        if (key != backgroundKey_) {
            QImage strip = skinStrip(resbmp);
            if (!strip.isNull()) {  // a missing bitmap leaves the previous background in place
                background_ = std::move(strip);
                backgroundKey_ = key;
                ++backgroundBuilds_;
            }
        }
        return 1;
    }
    // The key names every input of the gradient picture. Anything new that influences the drawing
    // has to be added here, or a stale background would be reused. The prefix keeps gradient and
    // skin keys apart.
    const std::string key = "grad|" + std::to_string(ii_bkw) + "x" + std::to_string(ii_bkh) + "|" +
                            std::to_string(winrect.right) + "x" + std::to_string(winrect.bottom) + "|" +
                            std::to_string(colorfrom) + "|" + std::to_string(colorto) + "|" +
                            std::to_string(gradienttype);
    if (key != backgroundKey_) {
        // At least 1 x 1, since an empty QImage cannot be painted on. The fill below shows
        // wherever the gradient paints nothing.
        background_ = QImage(std::max(ii_bkw, 1), std::max(ii_bkh, 1), QImage::Format_ARGB32_Premultiplied);
        background_.fill(vt::colorFromLong(vt::kButtonFace));
        QPainter p(&background_);
        of_gradientfill(p, winrect, colorfrom, colorto, gradienttype);
        backgroundKey_ = key;
        ++backgroundBuilds_;
    }
    return -1;
}

void uo_coolbutton::of_drawbmpbk(QPainter& hdc, const tagrect& r) {
    // A skin strip holds several faces and is cut up by of_drawborder_xp instead. A gradient is
    // copied pixel for pixel, with the same rectangle as source and target.
    if (ib_xp || background_.isNull()) return;
    const QRect area(0, 0, r.right - r.left, r.bottom - r.top);
    hdc.drawImage(area, background_, area);
}

// ---------------------------------------------------------------------------------------------------------
// Pictures

QPixmap uo_coolbutton::pictureFor(const std::string& name, int size) {
    const std::string lower = vt::lowerName(name);
    // The kind is decided by text found anywhere in the name, tested in the order .ico, .bmp, then
    // "!". A name with none of them gives a null pixmap, which of_init_draw records as handle 0.
    if (lower.find(".ico") != std::string::npos) {
        if (size < 1) return {};
        const QIcon icon(QString::fromStdString(vt::resolvePath(name)));
        return icon.isNull() ? QPixmap() : icon.pixmap(size, size);
    }
    if (lower.find(".bmp") != std::string::npos) {
        const QImage image(QString::fromStdString(vt::resolvePath(name)));
        if (image.isNull() || size < 1) return {};
        // The top left pixel names the transparent colour. Scaling without smoothing keeps that
        // colour exact; blended pixels would escape the mask and leave a fringe.
        const QColor mask = image.pixelColor(0, 0);
        QPixmap pm =
            QPixmap::fromImage(image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        pm.setMask(pm.createMaskFromColor(mask, Qt::MaskInColor));
        return pm;
    }
    if (name.find('!') != std::string::npos) {
        // Stock pictures are bitmaps of 16 x 16 pixels; painting scales them to the picture size.
        return vt::stockIcon(name).pixmap(16, 16);
    }
    return {};
}

void uo_coolbutton::of_destroyrc() {
    // Clearing handles and keys together makes the next of_init_draw load and build everything
    // again.
    h_normalpic = 0;
    h_movepic = 0;
    normalPic_ = QPixmap();
    movePic_ = QPixmap();
    normalKey_.clear();
    moveKey_.clear();
    background_ = QImage();
    backgroundKey_.clear();
}

// Refreshes the picture size, the two pictures (reloaded only when their name or size changed) and the
// background, then composes a frame.
void uo_coolbutton::of_init_draw() {
    ++initDraws_;
    // Comes first because the picture size is part of both picture keys, and because it may
    // enlarge the button.
    ii_picsize = of_getpicsize();
    auto refresh = [this](const std::string& name, std::string& key, QPixmap& pic, unsigned long& handle) {
        const std::string want = name.empty() ? std::string() : name + "|" + std::to_string(ii_picsize);
        // Name and size form the key, such as "ok.bmp|16". A picture that failed to load has
        // handle 0 and is therefore tried again on each call, while an empty name counts as
        // settled.
        if (want == key && (handle > 0 || want.empty())) return;
        key = want;
        pic = want.empty() ? QPixmap() : pictureFor(name, ii_picsize);
        if (!want.empty()) ++pictureLoads_;
        handle = pic.isNull() ? 0 : nextHandle_++;
    };
    refresh(normalpicname, normalKey_, normalPic_, h_normalpic);
    refresh(mmovepicname, moveKey_, movePic_, h_movepic);
    of_loadbkbmp();
    of_paint();
}

void uo_coolbutton::of_allowdraw() {
    if (allowdraw) return;
    // Set before the event is triggered, since the constructor handler returns at once while it is
    // false.
    allowdraw = true;
    triggerEvent("constructor");
    of_init_draw();
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void uo_coolbutton::of_paint() {
    // Stops a nested call, for instance from a redraw asked for during composition, from opening a
    // second painter on the same frame.
    if (ib_paint) return;
    ib_paint = true;
    ++paints_;
    QImage& frame = faceImage();
    frame.fill(vt::colorFromLong(vt::kButtonFace));
    {
        QPainter p(&frame);
        tagrect picrect, textrect;
        int li_x = 0, li_y = 0;
        // Room for a picture is reserved only when the normal picture was loaded; otherwise the
        // text is centred in the whole button.
        if (h_normalpic > 0) {
            of_getrect(pic_align, winrect, picrect, textrect, ii_picsize);
        } else {
            textrect = winrect;
        }
        // Has to run first: it paints the background over the whole area and moves the text and
        // picture positions for a pressed button. Border, text, picture and focus rectangle then
        // go on top in that order.
        of_repaint(p, picrect, textrect, li_x, li_y);
        of_drawborder(p, winrect);
        of_drawtext(p, text(), textrect, enabled());
        const QRect target(li_x, li_y, ii_picsize, ii_picsize);
        // The hover picture is used only along with a normal one, because the layout above is made
        // for the normal picture. It wins while the button is hot or pressed.
        if ((ib_captured || ib_pushdown) && h_movepic > 0 && h_normalpic > 0) {
            p.drawPixmap(target, movePic_);
        } else if (enabled() && h_normalpic > 0) {
            p.drawPixmap(target, normalPic_);
        } else if (!enabled() && h_normalpic > 0) {
            const QPixmap grey = QIcon(normalPic_).pixmap(normalPic_.size(), QIcon::Disabled);
            p.drawPixmap(li_x, li_y, grey);
        }
        of_drawfocus(p);
    }
    ib_paint = false;
    // Set before showFrame, so that a paint that follows finds the frame ready and does not
    // compose it again. The painter's block has ended by now.
    frameCurrent_ = true;
    showFrame();
}

int uo_coolbutton::of_repaint(QPainter& hdc, tagrect picrect, tagrect& textrect, int& li_x, int& li_y) {
    pictureOrigin(pic_align, picrect, ii_picsize, li_x, li_y);
    // A pressed button shifts text and picture by one pixel right and down; the background stays
    // in place.
    if (ib_pushdown) {
        ++li_y;
        ++li_x;
        textrect.left += 1;
        textrect.right += 1;
        textrect.top += 1;
        textrect.bottom += 1;
    }
    of_drawbmpbk(hdc, winrect);
    return 1;
}

void uo_coolbutton::of_drawborder(QPainter& hdc, const tagrect& r) {
    if (ib_xp) {
        of_drawborder_xp(hdc);
        return;
    }
    // Pressed beats hot, and hot beats the plain border. Style 4 is raised even without the
    // pointer over it, and alignment 4 gets no edge in either state.
    const bool hot = style == 4 || ib_captured;
    if (ib_pushdown) {
        if (pic_align != 4) drawEdge(hdc, r, kSysBtnShadow, kSysBtnHighlight);  // sunken outer
    } else if (hot) {
        if (pic_align != 4) drawEdge(hdc, r, kSysBtnHighlight, kSysBtnShadow);  // raised inner
    } else if (border) {
        hdc.setPen(Qt::NoPen);
        const QColor c = vt::colorFromLong(bordercolor);
        const QRect q = toQRect(r);
        hdc.fillRect(QRect(q.left(), q.top(), q.width(), 1), c);
        hdc.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), c);
        hdc.fillRect(QRect(q.left(), q.top(), 1, q.height()), c);
        hdc.fillRect(QRect(q.right(), q.top(), 1, q.height()), c);
    }
}

// Later tests override earlier ones, so disabled wins over pressed, pressed over hot and hot over
// default: a disabled default button goes from 4 to 2 even when the pointer is on it.
int uo_coolbutton::skinFace(bool isDefault, bool pushdown, bool captured, bool enabled) {
    int face = isDefault ? 4 : 0;
    if (pushdown) {
        face = 1;
    } else if (captured) {
        face = 3;
    }
    if (!enabled) face = 2;
    return face;
}

// Splits a face of w x h into corners of `m` pixels, edges and a middle, and fits them to a W x H
// button. Corners are copied unscaled, so the rounding keeps its shape; `xo` is where the face
// starts in the strip.
std::vector<uo_coolbutton::Blit> uo_coolbutton::skinBlits(int W, int H, int w, int h, int m, int xo) {
    std::vector<Blit> out;
    auto copy = [&out](int sx, int sy, int dx, int dy, int cw, int ch) {
        out.push_back(Blit{false, sx, sy, cw, ch, dx, dy, cw, ch});
    };
    auto stretch = [&out](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
        out.push_back(Blit{true, sx, sy, sw, sh, dx, dy, dw, dh});
    };
    copy(xo, 0, 0, 0, m, m);
    copy(xo, h - m, 0, H - m, m, m);
    if (H - 2 * m > 0) stretch(xo, m, m, h - 2 * m, 0, m, m, H - 2 * m);
    const int t = std::min(W - 2 * m, w - 2 * m);
    if (t > 0) {
        // The last tile may run past the middle. With W 200, w 90 and m 5 the tiles are 80 wide
        // and start at 5, 85 and 165, so the last reaches 245. The right-hand pieces are therefore
        // added after the tiles, to cover the overrun from 195 on.
        for (int x = m; x < W - m; x += t) {
            // A button no taller than the face takes the upper rows of the middle unscaled; a
            // taller one stretches them.
            if (H <= h) {
                copy(xo + m, m, x, m, t, H - 2 * m);
            } else {
                stretch(xo + m, m, t, h - 2 * m, x, m, t, H - 2 * m);
            }
        }
        for (int x = m; x < W - m; x += t) {
            copy(xo + m, 0, x, 0, t, m);
            copy(xo + m, h - m, x, H - m, t, m);
        }
    }
    if (H - 2 * m > 0) stretch(xo + w - m, m, m, h - 2 * m, W - m, m, m, H - 2 * m);
    copy(xo + w - m, 0, W - m, 0, m, m);
    copy(xo + w - m, h - m, W - m, H - m, m, m);
    return out;
}

void uo_coolbutton::of_drawborder_xp(QPainter& hdc) {
    if (background_.isNull()) return;
    const int W = winrect.right - winrect.left;
    const int H = winrect.bottom - winrect.top;
    const int xo = skinFace(isDefaultButton(), ib_pushdown, ib_captured, enabled()) * offsetwidht;
    for (const Blit& b : skinBlits(W, H, offsetwidht, bmpbkheight, minlength, xo)) {
        // A button smaller than two corners yields pieces of zero or negative size, which have
        // nothing to draw.
        if (b.dw <= 0 || b.dh <= 0 || b.sw <= 0 || b.sh <= 0) continue;
        hdc.drawImage(QRect(b.dx, b.dy, b.dw, b.dh), background_, QRect(b.sx, b.sy, b.sw, b.sh));
    }
}

void uo_coolbutton::of_drawtext(QPainter& hdc, const std::string& as_text, tagrect r, bool ab_enabled) {
    hdc.setFont(widget()->font());
    if (ib_captured || enabled()) textColor_ = kSysWindowText;
    const QString caption = QString::fromStdString(as_text);
    // An ampersand in the caption underlines the next letter instead of being drawn.
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (ab_enabled) {
        hdc.setPen(vt::colorFromLong(textColor_));
        hdc.drawText(toQRect(r), flags, caption);
        return;
    }
    // Engraved: a highlight copy shifted by the rectangle's left and top growing by 2, the shadow on top.
    textColor_ = kSysBtnHighlight;
    hdc.setPen(vt::colorFromLong(textColor_));
    // Right and bottom stay put, so the centred text moves by only 1 pixel, half of the 2.
    r.left += 2;
    r.top += 2;
    hdc.drawText(toQRect(r), flags, caption);
    textColor_ = kSysBtnShadow;
    hdc.setPen(vt::colorFromLong(textColor_));
    r.left -= 2;
    r.top -= 2;
    hdc.drawText(toQRect(r), flags, caption);
}

int uo_coolbutton::of_drawfocus(QPainter& hdc) {
    // Needs both the keyboard focus and the button's havefocus setting.
    if (hasFocus() && havefocus) {
        const QRect q = toQRect(focusRect(winrect));
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        hdc.setPen(pen);
        hdc.setBrush(Qt::NoBrush);
        // drawRect with a 1-pixel pen covers one pixel more than the rectangle's size, so width
        // and height are reduced by one to stay inside focusRect.
        hdc.drawRect(q.adjusted(0, 0, -1, -1));
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Tooltip

int uo_coolbutton::of_controlregister(vt::Control* controlobject, const std::string& tip, int flag) {
    if (hwndtt <= 0) {
        // The style is fixed at creation, so tipstyle must be set before the first registration,
        // as ue_mousemove does.
        hwndtt =
            vt::TooltipWindow::create(tipstyle == style_balloontip ? 68 : vt::TooltipWindow::kStyleNoPrefix);
    }
    const long uid = toolid;
    // The id is used up even when the tool is refused; the answer is then -1, otherwise the id
    // just used.
    ++toolid;
    tagrect rect;
    if (controlobject) {
        rect.right = vt::unitsToPixelsX(controlobject->width());
        rect.bottom = vt::unitsToPixelsY(controlobject->height());
    }
    vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    const int answer = tt ? tt->addTool(controlobject ? controlobject->widget() : nullptr, uid,
                                        static_cast<unsigned>(flag), tipText(tip), rect)
                          : 0;
    return answer == 0 ? -1 : static_cast<int>(toolid - 1);
}

void uo_coolbutton::of_showtip(vt::Control* controlobject) {
    vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    if (!tt || !controlobject) return;
    const auto l = static_cast<unsigned long>(vt::message().longParm);
    // The message packs x in the low and y in the high 16 bits. The signed casts keep positions
    // left of or above the button negative while the mouse is captured: 0xFFFB becomes -5.
    tt->relayEvent(controlobject->widget(), vt::TooltipWindow::kMouseMove,
                   QPoint(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF)));
}
