// Lines, rectangles, ovals, progress bars and scroll bars.
#include "window/controls.h"

#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>

#include "window/controls_internal.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

// ---------------------------------------------------------------------------------------------------------

namespace {

// Puts Qt widgets behind the drawn shapes and the two kinds of bar. Each constructor builds its
// widget and hands it to Control through setWidget. A Shape keeps its colours and thickness
// itself, and its widget reads them back at each paint, so a setter stores the value and asks for
// a repaint. The bars instead keep range and position in the Qt widget, and a scroll bar turns the
// user's actions into named events.
class ShapeWidget : public QWidget {
  public:
    explicit ShapeWidget(Shape* s) : shape_(s) {
        // Clicks pass through to whatever lies beneath the drawing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Rectangles and straight lines stay crisp: smoothing would spread a one-pixel rule over two rows.
        bool smooth = shape_->typeOf() != ControlKind::Rectangle;
        if (shape_->typeOf() == ControlKind::Line) {
            auto* line = static_cast<Line*>(shape_);
            // Only a slanted line is smoothed: (0,0) to (100,0) has equal y values and stays
            // crisp.
            smooth = line->beginX() != line->endX() && line->beginY() != line->endY();
        }
        p.setRenderHint(QPainter::Antialiasing, smooth);
        // At least one pixel, so a thickness that converts to 0 still draws and the inset below
        // matches the stroke.
        const int pen = std::max(1, unitsToPixelsX(shape_->lineThickness()));
        p.setPen(QPen(colorFromLong(shape_->lineColor()), pen));
        const QColor fill = colorFromLong(shape_->fillColor());
        // A fill colour with zero alpha leaves the inside unpainted.
        p.setBrush(fill.alpha() ? QBrush(fill) : Qt::NoBrush);
        // Qt centres the stroke on the outline, so half the pen is taken off each side to keep it
        // inside the widget: with a pen of 2, a width of 100 runs from 1 to 98.5.
        const QRectF r = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0 - 0.5, -pen / 2.0 - 0.5);
        switch (shape_->typeOf()) {
            case ControlKind::Oval:
                p.drawEllipse(r);
                break;
            case ControlKind::RoundRectangle:
                p.drawRoundedRect(r, 8, 8);
                break;
            case ControlKind::Line: {
                auto* line = static_cast<Line*>(shape_);
                // The end points share the coordinates of x() and y(); taking these off makes them
                // relative to the widget.
                const QPoint origin(unitsToPixelsX(line->x()), unitsToPixelsY(line->y()));
                p.drawLine(QPoint(unitsToPixelsX(line->beginX()), unitsToPixelsY(line->beginY())) - origin,
                           QPoint(unitsToPixelsX(line->endX()), unitsToPixelsY(line->endY())) - origin);
                break;
            }
            default:
                p.drawRect(r);
                break;
        }
    }

  private:
    Shape* shape_;
};

}  // namespace

Shape::Shape(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    setWidget(new ShapeWidget(this));
}

void Shape::setLineColor(long c) {
    lineColor_ = c;
    if (widget()) widget()->update();
}
void Shape::setFillColor(long c) {
    fillColor_ = c;
    if (widget()) widget()->update();
}
void Shape::setLineThickness(int units) {
    thickness_ = units;
    if (widget()) widget()->update();
}

Line::Line() : Shape("line", ControlKind::Line) {}

// The widget covers the line's bounding box plus its thickness.
void Line::setPoints(int beginX, int beginY, int endX, int endY) {
    bx_ = beginX;
    by_ = beginY;
    ex_ = endX;
    ey_ = endY;
    // A level or upright line has no extent one way, so the padding keeps the box at least 8 units
    // across. From (100,50) to (300,50) with thickness 4, the box starts at (96,46) and measures
    // 208 by 8.
    const int pad = std::max(lineThickness(), 8);
    setGeometry({std::min(bx_, ex_) - pad / 2, std::min(by_, ey_) - pad / 2, std::abs(ex_ - bx_) + pad,
                 std::abs(ey_ - by_) + pad});
}

// ---------------------------------------------------------------------------------------------------------

ProgressBar::ProgressBar(bool vertical)
    : Control(vertical ? "vprogressbar" : "hprogressbar",
              vertical ? ControlKind::VProgressBar : ControlKind::HProgressBar) {
    bar_ = new QProgressBar;
    bar_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    bar_->setRange(0, 100);
    // A new QProgressBar holds a value below its minimum; this makes position() start at 0.
    bar_->setValue(0);
    bar_->setTextVisible(false);
    setWidget(bar_);
}

void ProgressBar::setRange(int minPosition, int maxPosition) {
    bar_->setRange(minPosition, maxPosition);
}
int ProgressBar::minPosition() const {
    return bar_->minimum();
}
int ProgressBar::maxPosition() const {
    return bar_->maximum();
}
int ProgressBar::position() const {
    return bar_->value();
}
void ProgressBar::setPosition(int p) {
    // QProgressBar ignores a value outside its range, so 150 on a 0 to 100 bar is clamped to 100
    // first.
    bar_->setValue(std::clamp(p, bar_->minimum(), bar_->maximum()));
}
int ProgressBar::stepIt() {
    // At 95 with a step of 10, the bar stops at 100 and that is returned.
    setPosition(bar_->value() + step_);
    return bar_->value();
}

ScrollBar::ScrollBar(bool vertical)
    : Control(vertical ? "vscrollbar" : "hscrollbar",
              vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar) {
    bar_ = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal);
    setWidget(bar_);
    // Qt emits this before value() changes, so a handler calling position() still gets the old
    // one; hence the move event passes sliderPosition().
    QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                triggerEvent("linedown");
                break;
            case QAbstractSlider::SliderSingleStepSub:
                triggerEvent("lineup");
                break;
            case QAbstractSlider::SliderPageStepAdd:
                triggerEvent("pagedown");
                break;
            case QAbstractSlider::SliderPageStepSub:
                triggerEvent("pageup");
                break;
            case QAbstractSlider::SliderMove:
                triggerEvent("moved", {bar_->sliderPosition()});
                break;
            default:
                break;
        }
    });
}

void ScrollBar::setRange(int minPosition, int maxPosition) {
    bar_->setRange(minPosition, maxPosition);
}
int ScrollBar::position() const {
    return bar_->value();
}
void ScrollBar::setPosition(int p) {
    // Qt clamps this to the range itself, and setting it from code raises none of the events
    // above.
    bar_->setValue(p);
}

}  // namespace vt
