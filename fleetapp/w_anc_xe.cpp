/*
 * Runs a skinned, frameless window by composing its caption off screen and copying it to the
 * window. wf_init_draw selects the skin's bitmap into il_memdc, wf_setoutputdc composes bar,
 * buttons, icon and title from it into il_outputdc, and ue_draw copies the result to the window
 * and adds the border. CaptionBar and SkinFrame paint from frameImage() and turn mouse input into
 * window events, with il_type carrying the pressed button from press to release. A non-zero
 * il_captionbar_bmp switches the skin on, and wf_destroydc must run before wf_init_draw is called
 * again.
 */
#include "w_anc_xe.h"

#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/platform.h"
#include "text/text.h"

namespace {

constexpr vt::Setting kSkin{"content.ini", "General", "skin", ""};

// The caption bar: shows its part of the window's frame image and turns the mouse into the caption's
// hit test, press and release.
class CaptionBar : public QWidget {
  public:
    // Without mouse tracking Qt sends moves only while a button is held, and ue_nchittest would
    // not see the pointer pass over the bar.
    CaptionBar(w_anc_xe* owner, QWidget* parent) : QWidget(parent), owner_(owner) { setMouseTracking(true); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The frame image covers the whole window, so the source rectangle starts at the bar's own
        // place in it: a bar at (4, 4) shows the image from (4, 4) on.
        p.drawImage(rect(), owner_->frameImage(), QRect(offset(), size()));
    }
    // The answer is dropped; the call is made for its side effect, as ue_nchittest clears il_type
    // and redraws once the pointer is off the buttons.
    void mouseMoveEvent(QMouseEvent* e) override { hit(e); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint() + offset();
        const long code = hit(e);
        // The handler answers 1 for the painted buttons, which keeps a press on them from starting
        // a window move; null or 0 on the caption hands the drag to the window system.
        // windowHandle() is null until the native window exists.
        const vt::Value handled = owner_->triggerEvent("ue_nclbuttondown", {code, at.x(), at.y()});
        if ((handled.isNull() || handled.toInt64() == 0) && code == w_anc_xe::kHitCaption &&
            window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint() + offset();
        // hit() runs before the event is triggered, so a release off the buttons has already
        // cleared il_type and ue_nclbuttonup then does nothing.
        owner_->triggerEvent("ue_nclbuttonup", {hit(e), at.x(), at.y()});
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && hit(e) == w_anc_xe::kHitCaption && owner_->maxBox())
            owner_->wf_setwinstate(owner_->maximized() ? vt::WindowState::Normal
                                                       : vt::WindowState::Maximized);
    }

  private:
    QPoint offset() const { return mapTo(window(), QPoint(0, 0)); }
    // The hit-test code at the pointer: the window's own answer over a painted button, else the caption.
    long hit(QMouseEvent* e) {
        const QPoint at = e->position().toPoint() + offset();
        const vt::Value code = owner_->triggerEvent("ue_nchittest", {at.x(), at.y()});
        return code.isNull() || code.toInt64() == 0 ? w_anc_xe::kHitCaption : code.toInt64();
    }
    w_anc_xe* owner_;
};

}  // namespace

// The frameless window's own frame: paints the border from the frame image, resizes by the border,
// repaints the skin when the window moves and when the window system shows it again.
class SkinFrame : public QObject {
  public:
    explicit SkinFrame(w_anc_xe* owner) : QObject(owner->widget()), owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        QWidget* top = owner_->widget();
        if (watched != top || !owner_->skinned()) return false;
        switch (e->type()) {
            case QEvent::Paint: {
                QPainter p(top);
                p.drawImage(0, 0, owner_->frameImage());
                break;
            }
            case QEvent::MouseMove:
                top->setCursor(cursorFor(edges(static_cast<QMouseEvent*>(e)->position().toPoint())));
                break;
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                const Qt::Edges at = edges(m->position().toPoint());
                if (m->button() == Qt::LeftButton && at && resizable() && top->windowHandle())
                    top->windowHandle()->startSystemResize(at);
                break;
            }
            case QEvent::Move:
                owner_->triggerEvent("ue_move", {top->x(), top->y()});
                break;
            case QEvent::Resize:
                owner_->placeCaption();
                break;
            // Maximising takes border() from 4 to 0, so the bar and the margins are placed again
            // before the caption is redrawn.
            case QEvent::WindowStateChange:
                owner_->placeCaption();
                owner_->triggerEvent("ue_ncpaint");
                break;
            case QEvent::Show:
                owner_->triggerEvent("ue_ncpaint");
                break;
            default:
                break;
        }
        return false;
    }

  private:
    bool resizable() const {
        QWidget* top = owner_->widget();
        return top->minimumSize() != top->maximumSize() && !owner_->maximized();
    }
    Qt::Edges edges(QPoint p) const {
        QWidget* top = owner_->widget();
        // Edges add up at the corners. In a window 200 wide, x from 0 to 3 is the left edge and
        // 196 to 199 the right; (1, 1) gives left and top, which cursorFor shows as a diagonal
        // arrow.
        Qt::Edges e;
        if (p.x() < w_anc_xe::kBorder) e |= Qt::LeftEdge;
        if (p.x() >= top->width() - w_anc_xe::kBorder) e |= Qt::RightEdge;
        if (p.y() < w_anc_xe::kBorder) e |= Qt::TopEdge;
        if (p.y() >= top->height() - w_anc_xe::kBorder) e |= Qt::BottomEdge;
        return e;
    }
    Qt::CursorShape cursorFor(Qt::Edges e) const {
        if (!e || !resizable()) return Qt::ArrowCursor;
        if (e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge))
            return Qt::SizeFDiagCursor;
        if (e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge))
            return Qt::SizeBDiagCursor;
        return e & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    }
    w_anc_xe* owner_;
};

w_anc_xe::w_anc_xe() {
    setClassName("w_anc_xe");
    move(1056, 484);
    resize(2478, 1552);
    setTitleBar(true);
    setControlMenu(false);
    setMinBox(true);
    setMaxBox(true);
    setResizable(true);
    setBackColor(vt::kButtonFace);
    setTitle("祖先窗口");
    setIcon("pic\\key2.ico");
    tooltip.reset(vt::classes().create("nvo_tooltip").release());
    if (tooltip) tooltip->triggerEvent("constructor");
    il_hwnd = guo_gdi().registerWindow(this);

    on("open", [this](vt::Args&) { wf_init_draw(); });
    on("close", [this](vt::Args&) { wf_destroydc(); });
    on("resize", [this](vt::Args& a) {
        if (a.toLong(0) == 1 || !visible()) return;
        // Stored before wf_setoutputdc, whose ue_draw copies this many columns. The region is
        // rebuilt too, as the old outline fits the old size.
        il_window_width = widget()->width();
        if (il_captionbar_bmp != 0) {
            guo_gdi().of_draw_winrgn(static_cast<long>(il_hwnd), ist_rectwnd);
            wf_setoutputdc(true);
            setRedraw(true);
        }
    });
    on("activate", [this](vt::Args&) {
        if (!minimizedOrNoSkin()) wf_setoutputdc(true);
    });
    on("deactivate", [this](vt::Args&) {
        if (!minimizedOrNoSkin()) wf_setoutputdc(false);
    });

    // Copy: the composed caption into the window, then the border.
    on("ue_draw", [this](vt::Args&) {
        // ist_rect is empty until wf_setoutputdc first runs, and ist_rect[0] is read below.
        if (minimizedOrNoSkin() || ist_rect.empty()) return;
        n_cst_gdi32& gdi = guo_gdi();
        il_windc = gdi.getwindowdc(il_hwnd);
        // Only the rectangle's height counts, so the shift wf_setoutputdc gave it does not matter:
        // a border of 4 and a height of 25 copy 29 rows, from the window's top edge down.
        const long height = border() + ist_rect[0].bottom - ist_rect[0].top;
        gdi.bitblt(il_windc, 0, 0, il_window_width, height, il_outputdc, 0, 0, 13369376);
        if (windowState() != vt::WindowState::Maximized)
            gdi.of_draw_boder(static_cast<long>(il_hwnd), static_cast<long>(il_windc), il_color1, il_color2,
                              il_color3, il_color4);
        gdi.releasedc(il_hwnd, il_windc);
        il_windc = 0;
    });
    on("ue_ncpaint", [this](vt::Args&) -> vt::Value {
        triggerEvent("ue_draw");
        // After wf_setnc_ifdraw(false) one ue_ncpaint draws once and answers 1; the flag is then
        // set again, and later ones also post a second ue_draw that runs after the current event.
        if (!ib_ncpaint) {
            ib_ncpaint = true;
            return 1;
        }
        postEvent("ue_draw");
        return {};
    });
    on("ue_paint", [this](vt::Args&) { triggerEvent("ue_draw"); });

    // Caption buttons: the hit test names them, a press shows the pressed image, the release acts.
    on("ue_nchittest", [this](vt::Args& a) -> vt::Value {
        if (minimizedOrNoSkin()) return {};
        switch (rectangleAt(a.toLong(0), a.toLong(1))) {
            case 4:
                return kHitClose;
            case 3:
                return kHitMaxButton;
            case 2:
                return kHitMinButton;
            default:
                // Covers the caption rectangle as well as no hit. The pressed picture is drawn
                // straight on the window, so copying the composed caption again wipes it.
                if (il_type > 0) {
                    il_type = 0;
                    triggerEvent("ue_draw");
                }
                return {};
        }
    });
    on("ue_nclbuttondown", [this](vt::Args& a) -> vt::Value {
        il_type = 0;
        if (minimizedOrNoSkin()) return {};
        il_type = rectangleAt(a.toLong(1), a.toLong(2));
        if (il_type > 0) {
            n_cst_gdi32& gdi = guo_gdi();
            il_windc = gdi.getwindowdc(il_hwnd);
            long source = -1;
            const bool maxed = windowState() == vt::WindowState::Maximized;
            // Pressed pictures lie 400 pixels right of the offsets in il_caption_xpos: close 480 +
            // 400 = 880, restore 530 + 400 = 930, maximise 980, minimise 1030. A button that is
            // switched off leaves source at -1 and nothing is drawn.
            if (il_type == 2 && minBox_) source = static_cast<long>(il_caption_xpos[3]) + 400;
            if (il_type == 3 && maxBox_) source = static_cast<long>(il_caption_xpos[maxed ? 1 : 2]) + 400;
            if (il_type == 4) source = static_cast<long>(il_caption_xpos[0]) + 400;
            if (source >= 0) {
                const tagrect& r = ist_rect[static_cast<size_t>(il_type - 1)];
                gdi.bitblt(il_windc, r.left, r.top, pic_cbwidth, ii_mheight, il_memdc, source, 0, 13369376);
            }
            gdi.releasedc(il_hwnd, il_windc);
            il_windc = 0;
        }
        const long code = a.toLong(0);
        return code == kHitMinButton || code == kHitMaxButton || code == kHitClose ? 1 : 0;
    });
    on("ue_nclbuttonup", [this](vt::Args& a) {
        // il_type above 0 means the press began on the caption or a button. The boxes are tested
        // again below because ue_nchittest goes by the rectangles alone.
        if (minimizedOrNoSkin() || il_type <= 0) return;
        const bool maxed = windowState() == vt::WindowState::Maximized;
        switch (a.toLong(0)) {
            case kHitMinButton:
                if (minBox_) wf_setwinstate(vt::WindowState::Minimized);
                break;
            case kHitMaxButton:
                if (maxBox_) wf_setwinstate(maxed ? vt::WindowState::Normal : vt::WindowState::Maximized);
                break;
            case kHitClose:
                vt::Close(this);
                break;
            default:
                break;
        }
    });
    on("ue_move", [this](vt::Args&) { triggerEvent("ue_draw"); });
}

w_anc_xe::~w_anc_xe() {
    wf_destroydc();
    guo_gdi().unregisterWindow(il_hwnd);
    tooltip.reset();
}

bool w_anc_xe::minimizedOrNoSkin() const {
    return windowState() == vt::WindowState::Minimized || il_captionbar_bmp == 0 || !visible();
}

int w_anc_xe::rectangleAt(long x, long y) const {
    // The search runs downwards so that a button wins where the caption rectangle, number 1, lies
    // under it. The limit to the vector's size covers the time before the button rectangles are
    // filled in. Points on the edges count as inside.
    for (int k = std::min<int>(4, static_cast<int>(ist_rect.size())); k >= 1; --k) {
        const tagrect& r = ist_rect[static_cast<size_t>(k - 1)];
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) return k;
    }
    return 0;
}

bool w_anc_xe::wf_judgesheet() const {
    Window* parent = parentWindow();
    if (!parent) return false;
    for (Window* sheet = parent->firstSheet(); sheet; sheet = parent->nextSheet(sheet))
        if (sheet == this) return true;
    return false;
}

void w_anc_xe::wf_getini(const std::string& as_filename, const std::string& as_style) {
    is_cmenu_pic = vt::ProfileString(as_filename, as_style, "captionbar", "");
    long* colors[] = {&il_color1, &il_color2, &il_color3, &il_color4};
    for (int i = 0; i < 4; ++i) {
        const std::string text =
            vt::Trim(vt::ProfileString(as_filename, as_style, "border" + std::to_string(i + 1), ""));
        // Only plain digits count: an empty entry, "-1" or "0x10" gives 0.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        *colors[i] = digits ? vt::Long(text) : 0;
    }
    // The file counts differently from the enum: 2 means Center (1), 3 means Right (2), and a
    // missing or other value Left (0).
    switch (vt::ProfileInt(as_filename, as_style, "Title_Align", 0)) {
        case 2:
            i_title_align = Align::Center;
            break;
        case 3:
            i_title_align = Align::Right;
            break;
        default:
            i_title_align = Align::Left;
            break;
    }
    vt::SetProfileString(as_filename, kSkin.section, kSkin.key, as_style);
}

void w_anc_xe::wf_init_draw() {
    wf_getini(std::string(kSkin.file), vt::globals().get("gs_skintopic").toString());
    n_cst_gdi32& gdi = guo_gdi();
    il_windc = gdi.getwindowdc(il_hwnd);
    il_memdc = gdi.createcompatibledc(il_windc);
    il_captionbar_bmp = static_cast<unsigned long>(gdi.of_loadbmp(is_cmenu_pic));
    // Without a bitmap the window falls back to the system frame. il_memdc stays allocated for
    // wf_destroydc to release, and a zero region removes any shaped outline. A sheet keeps its
    // control menu setting.
    if (il_captionbar_bmp == 0) {
        gdi.releasedc(il_hwnd, il_windc);
        il_windc = 0;
        useSkinFrame(false);
        if (!wf_judgesheet()) {
            setControlMenu(true);
            setRedraw(true);
        }
        gdi.setwindowrgn(il_hwnd, 0, false);
        return;
    }
    gdi.of_getbmpsize(static_cast<long>(il_captionbar_bmp), il_captionbar_bmp_width,
                      il_captionbar_bmp_height);
    // GDI cannot delete a bitmap that is selected into a device context, so the object it
    // displaces is kept in il_old for wf_destroydc to put back.
    il_old = gdi.selectobject(il_memdc, il_captionbar_bmp);
    il_outputdc = gdi.createcompatibledc(il_windc);
    gdi.releasedc(il_hwnd, il_windc);
    il_windc = 0;
    // Must be set before useSkinFrame, as placeCaption takes the bar's height from it: a metric of
    // 23 gives 25.
    ii_mheight = static_cast<int>(gdi.getsystemmetrics(4)) + 2;
    useSkinFrame(true);
    gdi.of_draw_winrgn(static_cast<long>(il_hwnd), ist_rectwnd);
    wf_setoutputdc(true);
}

// Releases what the set-up took, once: every handle is cleared as it is released, so a paint during the
// window's destruction draws nothing and a second release releases nothing.
void w_anc_xe::wf_destroydc() {
    n_cst_gdi32& gdi = guo_gdi();
    // The order matters: the old object goes back first, which frees the bitmap for deletion, and
    // the device contexts go last.
    if (il_memdc) gdi.selectobject(il_memdc, il_old);
    if (il_captionbar_bmp) gdi.deleteobject(il_captionbar_bmp);
    if (il_outputdc) gdi.deletedc(il_outputdc);
    if (il_memdc) gdi.deletedc(il_memdc);
    il_old = il_captionbar_bmp = il_outputdc = il_memdc = 0;
}

void w_anc_xe::wf_setoutputdc(bool ab_activate) {
    if (il_captionbar_bmp == 0) return;
    n_cst_gdi32& gdi = guo_gdi();
    if (ist_rect.empty()) ist_rect.resize(1);
    // Fetched afresh at each call because the shift further down moves it; reusing the shifted
    // rectangle would push bar and title along with each redraw.
    gdi.of_getwincaptionrect(static_cast<long>(il_hwnd), ist_rect[0]);
    gdi.of_draw_caption(ab_activate, static_cast<long>(il_memdc), static_cast<long>(il_outputdc),
                        ist_rect[0]);
    gdi.of_draw_captionbutton(ab_activate, static_cast<long>(il_memdc), static_cast<long>(il_outputdc),
                              ist_rect, static_cast<long>(il_hwnd));
    const long k =
        gdi.of_drawico(icon(), static_cast<long>(il_outputdc), ist_rect[0].left + 4, ist_rect[0].top + 4);
    // Moves the title 24 pixels right when an icon was drawn and 4 when not: a left of 4 becomes
    // 28 or 8. Both sides move, so the rectangle keeps its size.
    gdi.offsetrect(ist_rect[0], k == 1 ? 24 : 4, 6);
    const long color = ab_activate ? vt::RGB(255, 255, 255) : vt::RGB(167, 159, 167);
    gdi.of_textout(static_cast<long>(il_outputdc), title(), color, static_cast<int>(i_title_align),
                   ist_rect[0]);
    triggerEvent("ue_draw");
}

void w_anc_xe::useSkinFrame(bool on) {
    QMainWindow* top = widget();
    if (on && !caption_) {
        caption_ = new CaptionBar(this, top);
        frameFilter_ = new SkinFrame(this);
        top->installEventFilter(frameFilter_);
        top->setMouseTracking(true);
    }
    // Visibility goes first because placeCaption chooses the margins by it.
    if (caption_) caption_->setVisible(on);
    placeCaption();
    setTitleBar(!on);
    setBorder(!on);
}

// The caption bar lies over the top of the window inside the border; the work space starts below it.
void w_anc_xe::placeCaption() {
    QMainWindow* top = widget();
    // isVisibleTo answers for the bar even while the window itself is still hidden; isVisible
    // would say no and drop the margins during opening.
    if (!caption_ || !caption_->isVisibleTo(top)) {
        top->setContentsMargins(0, 0, 0, 0);
        return;
    }
    const int b = border();
    // With b 4, ii_mheight 25 and a width of 300 the margins are 4, 29, 4, 4 and the bar is 292 by
    // 25 at (4, 4).
    top->setContentsMargins(b, b + ii_mheight, b, b);
    caption_->setGeometry(b, b, top->width() - 2 * b, ii_mheight);
    caption_->raise();
}

QWidget* w_anc_xe::frameWidget() const {
    return widget();
}

tagrect w_anc_xe::captionRect() const {
    const int b = border();
    return tagrect{b, b, widget()->width() - b, b + ii_mheight};
}

QImage& w_anc_xe::frameImage() {
    const QSize size = widget()->size();
    // A size change discards the old picture and leaves plain background until the next ue_draw.
    // The lower limit of 1 by 1 keeps QPainter from meeting a null image.
    if (frame_.size() != size) {
        frame_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        frame_.fill(vt::colorFromLong(backColor()));
    }
    return frame_;
}

void w_anc_xe::presentFrame() {
    // Both need it: the bar is a widget of its own and paints its part of the image itself.
    widget()->update();
    if (caption_) caption_->update();
}
