// The scrolling work space of a window too large for the desk (the frame around it shows the control
// the keyboard is in, wherever the keyboard goes) and the row of buttons kept in view beneath it. The
// desk placing (window_object.cpp) calls WorkSpace::scroll once it finds the window larger than the
// room the frame leaves it.
#include "window/work_space.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "window/controls.h"
#include "window/graphics.h"
#include "window/window_object.h"

namespace vt {

// The part along the lower edge of a window too tall for the desk that stays in view: its lowest row of
// buttons and, above it, as much of what lies over the whole width as two fifths of the room take, cut
// where no control shown reaches across. Answers its top in layout units, or -1 when the window has no
// such part (no button, or none that small: a frame round the whole form reaches across every cut).
int buttonRowTop(const Window* w, int designedUnits, int roomUnits) {
    const auto shownButton = [](const Control* c) {
        return c->visible() && dynamic_cast<const CommandButton*>(c) != nullptr;
    };
    int rowTop = -1;
    for (const Control* c : w->controls())
        if (shownButton(c)) rowTop = std::max(rowTop, c->y());
    if (rowTop < 0) return -1;
    // The row: the buttons level with the lowest; its top, the highest of them.
    for (const Control* c : w->controls())
        if (shownButton(c) && c->y() + c->height() > rowTop) rowTop = std::min(rowTop, c->y());
    const auto crossed = [&](int at) {
        for (const Control* c : w->controls())
            if (c->visible() && c->y() < at && c->y() + c->height() > at) return true;
        return false;
    };
    // Where it may start: the lower edges of the controls shown above the row, and the row's top.
    std::vector<int> tops{rowTop};
    for (const Control* c : w->controls())
        if (c->visible() && c->y() + c->height() <= rowTop) tops.push_back(c->y() + c->height());
    std::sort(tops.begin(), tops.end());
    for (int top : tops)
        if (designedUnits - top <= roomUnits * 2 / 5 && !crossed(top)) return top;
    return -1;
}

namespace {

// The scrolling frame around a work space too large for the desk. Wherever the keyboard goes in the work
// space (Tab, a script's focus, a refusal naming a field), the view scrolls to show it, so the clerk never
// types into a control out of sight: the whole control where it fits; of a control higher than the view,
// the part the keyboard works on (a grid's headings and current row) from its top, scrolled up or down no
// further than that takes. A grid as high as the window taking the keyboard leaves in view what stands
// above it.
class WorkScrollArea : public QScrollArea {
  public:
    WorkScrollArea() {
        setFrameShape(QFrame::NoFrame);
        // The keyboard goes to the window's controls, never to the scrolling frame around them.
        setFocusPolicy(Qt::NoFocus);
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now)) showFocused(now);
        });
    }

  protected:
    // Tab moves the keyboard; the focus change above shows where it went.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

  private:
    void showFocused(QWidget* now) {
        constexpr int margin = 8;
        QWidget* inner = widget();
        const int before = verticalScrollBar()->value();
        ensureWidgetVisible(now, margin, margin);
        Control* c = Control::controlOf(now);
        QWidget* cw = c ? c->widget() : nullptr;
        if (!cw || !(cw == now || cw->isAncestorOf(now)) || !inner->isAncestorOf(cw)) cw = now;
        const int viewH = viewport()->height();
        if (cw->height() + 2 * margin <= viewH) return;
        // Higher than the view: from where the view stood, what the keyboard works on, from its top.
        const int at = cw->mapTo(inner, QPoint(0, 0)).y();
        QRect area = (c && cw == c->widget() ? c->focusArea() : cw->rect()).translated(0, at);
        // The editor the keyboard is in, where it lies inside the control (not the control's own face).
        if (now != cw && now->height() + 2 * margin <= viewH)
            area = area.united(QRect(0, now->mapTo(inner, QPoint(0, 0)).y(), 1, now->height()));
        const int top = area.top() - margin;
        const int bottom = std::min(area.bottom() + margin, top + viewH - 1);
        int y = before;
        if (top < y) {
            y = top;
        } else if (bottom > y + viewH - 1) {
            y = bottom - viewH + 1;
        }
        verticalScrollBar()->setValue(y);
    }
};

}  // namespace

// Builds the central widget of a window too tall for the desk: the scrolling work space above, and beneath
// it the window's row of buttons, which stays in view. The buttons keep their place in the window's
// layout units (their strip starts at the row's top) and follow the work space when it scrolls sideways.
QWidget* WorkSpace::keepButtonRowInView(Window* w, QScrollArea* scroll, QSize designed, int roomH) {
    const int top = buttonRowTop(w, pixelsToUnitsY(designed.height()), pixelsToUnitsY(roomH));
    if (top < 0) return scroll;
    const int topPx = unitsToPixelsY(top);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    auto* strip = new QWidget;
    strip->setFixedHeight(designed.height() - topPx);
    layout->addWidget(strip);
    auto* row = new QWidget(strip);
    row->setFixedSize(designed.width(), designed.height() - topPx);
    row->setProperty(kControlOriginProperty, QPoint(0, topPx));
    row->setPalette(w->workspace_->palette());
    row->setAutoFillBackground(true);
    strip->setPalette(w->workspace_->palette());
    strip->setAutoFillBackground(true);
    w->buttonRow_ = row;
    for (Control* c : w->controls()) {
        QWidget* cw = c->widget();
        if (c->y() < top || !cw) continue;
        cw->setParent(row);
        c->setGeometry(c->geometry());
        cw->setVisible(c->visible());
    }
    QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, row,
                     [row](int x) { row->move(-x, 0); });
    return holder;
}

void WorkSpace::scroll(Window* w, int roomH) {
    // Moving the work space into the scrolling frame, or the buttons out of it, takes the focus off
    // the control the open script gave it: it goes back there.
    QPointer<QWidget> focus = w->top_->focusWidget();
    if (w->top_->layout()) w->top_->layout()->activate();
    const QSize designed = w->workspace_->size();
    if (!w->scrolled_) {
        QWidget* work = w->top_->takeCentralWidget();
        work->setFixedSize(designed);
        auto* scroll = new WorkScrollArea;
        scroll->setWidget(work);
        w->top_->setCentralWidget(scroll);
        w->scrolled_ = true;
        w->applyFlags();
    }
    // Too low for the room (known only once the window manager framed the window, at times): the
    // row of buttons leaves the scrolling part.
    auto* scroll = qobject_cast<QScrollArea*>(w->top_->centralWidget());
    if (scroll && !w->buttonRow_ && designed.height() > roomH) {
        w->top_->takeCentralWidget();
        w->top_->setCentralWidget(keepButtonRowInView(w, scroll, designed, roomH));
    }
    if (focus && focus != w->workspace_.data() && w->top_->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace vt
