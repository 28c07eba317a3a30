// The owner-drawn button base (see owner_button.h).
#include "window/owner_button.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/registry.h"

namespace vt {

namespace {

// On a release Qt no longer counts the released button in buttons(), so a plain left release gives
// 0, while a drag with left and Ctrl held gives 1 + 8 = 9.
int mouseFlags(const QMouseEvent* m) {
    int f = 0;
    if (m->buttons() & Qt::LeftButton) f |= 1;
    if (m->buttons() & Qt::RightButton) f |= 2;
    if (m->modifiers() & Qt::ShiftModifier) f |= 4;
    if (m->modifiers() & Qt::ControlModifier) f |= 8;
    return f;
}

// C++ division truncates toward zero, so negative values are negated, rounded up and negated back:
// -5 gives -((5 + 1) / 2) = -3, where -5 / 2 would give -2.
int floorHalf(int n) {
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

}  // namespace

// Turns the button widget's messages into the class's events (see the top of owner_button.h).
class OwnerDrawnFilter : public QObject {
  public:
    // The widget is the Qt parent, so the filter dies with the widget if that goes first;
    // otherwise the button's destructor deletes it, before b_ can dangle.
    explicit OwnerDrawnFilter(OwnerDrawnButton* b) : QObject(b->widget()), b_(b) {}

    bool eventFilter(QObject*, QEvent* e) override {
        const OwnerDrawnButton::EventNames& n = b_->names_;
        switch (e->type()) {
            case QEvent::Paint: {
                // While this is set, showFrame() schedules nothing, because the image is copied
                // right after the event returns; an update() from inside the paint would request
                // another paint each time.
                b_->inPaint_ = true;
                raise(n.paint, {0});
                b_->inPaint_ = false;
                // The image stays null until faceImage() is first called, and then nothing is
                // drawn. Returning true keeps the standard button from painting over the face.
                if (!b_->frame_.isNull()) {
                    QPainter p(b_->widget());
                    p.drawImage(0, 0, b_->frame_);
                }
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                // Presses, releases and double-clicks of other buttons go on to the standard
                // widget without raising an event.
                if (e->type() != QEvent::MouseMove && m->button() != Qt::LeftButton) return false;
                const QPoint pos = m->position().toPoint();
                // Returning true consumes the release, so neither the class nor the standard
                // button sees it.
                if (e->type() == QEvent::MouseButtonRelease &&
                    b_->capture_ == OwnerDrawnButton::Capture::Platform &&
                    !b_->widget()->rect().contains(pos))
                    return true;
                // Qt sends a double-click in place of the second press, so a double-click runs
                // mouseDown, mouseUp, mouseDoubleClick, mouseUp.
                const std::string& event = e->type() == QEvent::MouseButtonPress      ? n.mouseDown
                                           : e->type() == QEvent::MouseButtonRelease  ? n.mouseUp
                                           : e->type() == QEvent::MouseButtonDblClick ? n.mouseDoubleClick
                                                                                      : n.mouseMove;
                if (e->type() == QEvent::MouseMove) {
                    // The message being delivered, as tooltip relays read it.
                    message().wordParm = mouseFlags(m);
                    // y fills the high 16 bits and x the low 16. The masks keep a negative
                    // coordinate in its own half: x = 10, y = -1 packs to 0xFFFF000A, which stays
                    // positive in the wider type.
                    message().longParm =
                        static_cast<long long>((static_cast<unsigned>(pos.y() & 0xFFFF) << 16) |
                                               static_cast<unsigned>(pos.x() & 0xFFFF));
                }
                raise(event, {mouseFlags(m), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())});
                return true;
            }
            case QEvent::Leave:
                // This synthetic move leaves the message object as the last real move set it.
                if (b_->capture_ == OwnerDrawnButton::Capture::Platform) raise(n.mouseMove, {0, -1, -1});
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                const int vk = virtualKey(k->key());
                // Every key raises its event, but only the class's own keys are consumed; the
                // others still reach the widget.
                const bool own =
                    std::find(b_->ownKeys_.begin(), b_->ownKeys_.end(), vk) != b_->ownKeys_.end();
                if (e->type() == QEvent::KeyRelease) {
                    if (k->isAutoRepeat()) return own;  // only the real release ends a press
                    raise(n.keyUp, {vk, keyFlags(k->modifiers())});
                } else {
                    raise(n.keyDown, {vk, keyFlags(k->modifiers())});
                }
                return own;
            }
            case QEvent::Resize:
                // False lets the widget process its own resize as well.
                raise(n.resize, {0, b_->width(), b_->height()});
                return false;
            case QEvent::EnabledChange:
                raise(n.enable, {b_->widget()->isEnabled()});
                return false;
            default:
                return false;
        }
    }

  private:
    void raise(const std::string& event, Args args) {
        if (!event.empty()) b_->triggerEvent(event, std::move(args));
    }

    OwnerDrawnButton* b_;
};

// Mouse tracking delivers moves while no button is held, and the opaque attribute stops Qt from
// erasing the background before each paint. The filter goes in last, once the names and keys it
// reads are set.
OwnerDrawnButton::OwnerDrawnButton(EventNames names, std::vector<int> ownKeys, Capture capture)
    : names_(std::move(names)), ownKeys_(std::move(ownKeys)), capture_(capture) {
    widget()->setMouseTracking(true);
    widget()->setAttribute(Qt::WA_OpaquePaintEvent);
    filter_ = new OwnerDrawnFilter(this);
    widget()->installEventFilter(filter_);
}

// The widget outlives this part of the button (the control deletes it): its last events stay with Qt.
OwnerDrawnButton::~OwnerDrawnButton() {
    // The QPointer is null if the widget already took the filter with it, and deleting null does
    // nothing.
    delete filter_.data();
}

QImage& OwnerDrawnButton::faceImage() {
    // At least one pixel each way, since a QImage of zero width or height is null and cannot be
    // painted on.
    const QSize size(std::max(widget()->width(), 1), std::max(widget()->height(), 1));
    // At an unchanged size the earlier drawing is kept, so a class may redraw only part of the
    // face. The first call always allocates, as the null image measures 0 x 0.
    if (frame_.size() != size) {
        frame_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        frame_.fill(colorFromLong(kButtonFace));
    }
    return frame_;
}

void OwnerDrawnButton::showFrame() {
    if (!inPaint_ && widget()) widget()->update();
}

// A picture 25 wide in an area 20 wide starts at left + floorHalf(-5), three pixels left of the
// area.
QPoint OwnerDrawnButton::centredOrigin(const QRect& area, QSize size) {
    return QPoint(area.left() + floorHalf(area.width() - size.width()),
                  area.top() + floorHalf(area.height() - size.height()));
}

void OwnerDrawnButton::drawFocusRect(QPainter& p, const QRect& r) {
    p.save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so both
    // shrink by one to stay inside `r`.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

QPixmap OwnerDrawnButton::greyed(const QPixmap& picture) {
    return QIcon(picture).pixmap(picture.size(), QIcon::Disabled);
}

}  // namespace vt
