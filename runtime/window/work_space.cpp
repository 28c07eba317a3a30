// The scrolling work space of a window too large for the desk (the frame around it shows the control
// the keyboard is in, wherever the keyboard goes) and the row of buttons kept in view beneath it. The
// desk placing (window_object.cpp) calls WorkSpace::scroll once it finds the window larger than the
// room the frame leaves it.
#include "window/work_space.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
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
// space (Tab, a script's focus, a refusal naming a field) and wherever the field it is in moves inside
// its control (a grid's or a card's editor going on to the next item, the grid scrolling sideways), the
// view scrolls as little as it takes to show the part of the control the keyboard works on: the whole of
// an edit, a picker or a button; of a data window its focus area (a grid's headings and current row, a
// card's row), from its top where that is higher or wider than the view; and in any case the whole field
// the keys land in, where it fits. So the clerk never types into a field out of view, and a grid taking the
// keyboard after a load leaves in view what stands above it, as far as its headings and current row allow.
class WorkScrollArea : public QScrollArea {
  public:
    WorkScrollArea() {
        setFrameShape(QFrame::NoFrame);
        // The keyboard goes to the window's controls, never to the scrolling frame around them.
        setFocusPolicy(Qt::NoFocus);
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (followed_) followed_->removeEventFilter(this);
            followed_ = nullptr;
            if (!now || !widget() || !widget()->isAncestorOf(now)) return;
            followed_ = now;
            now->installEventFilter(this);
            showFocused(now);
        });
    }

  protected:
    // Tab moves the keyboard; the focus change above shows where it went.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // The field with the keyboard moved, grew or came back into sight inside its control.
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (watched == followed_ && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) &&
            followed_->hasFocus())
            showFocused(followed_);
        return QScrollArea::eventFilter(watched, e);
    }

  private:
    // The least scroll from `at` that shows [lo, hi) in a view `size` long. Of a span longer than the
    // view: its start when `fromStart` (a grid's headings), else the least scroll that fills the view
    // with it.
    static int least(int at, int size, int lo, int hi, bool fromStart = false) {
        if (hi - lo > size) return fromStart ? lo : std::clamp(at, lo, hi - size);
        if (lo < at) return lo;
        if (hi > at + size) return hi - size;
        return at;
    }

    void showFocused(QWidget* now) {
        constexpr int margin = 8;
        QWidget* inner = widget();
        if (!inner || !inner->isAncestorOf(now)) return;
        Control* c = Control::controlOf(now);
        QWidget* cw = c ? c->widget() : nullptr;
        if (!cw || !(cw == now || cw->isAncestorOf(now)) || !inner->isAncestorOf(cw)) cw = now;
        // What the keyboard works on: the control's focus area (its whole face unless it says otherwise).
        QRect area = (c && cw == c->widget() ? c->focusArea() : cw->rect())
                         .translated(cw->mapTo(inner, QPoint(0, 0)))
                         .adjusted(-margin, -margin, margin, margin);
        // The field the keys land in, where it lies inside the control (not the face the control hands
        // its focus to, such as a grid's canvas).
        std::optional<QRect> field;
        if (now != cw && now != cw->focusProxy() && now->isVisible())
            field = QRect(now->mapTo(inner, QPoint(0, 0)), now->size())
                        .adjusted(-margin, -margin, margin, margin);
        if (field) area = area.united(*field);
        const QSize view = viewport()->size();
        int x = least(horizontalScrollBar()->value(), view.width(), area.left(), area.right() + 1);
        int y = least(verticalScrollBar()->value(), view.height(), area.top(), area.bottom() + 1, true);
        if (field) {
            x = least(x, view.width(), field->left(), field->right() + 1);
            y = least(y, view.height(), field->top(), field->bottom() + 1);
        }
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(y);
    }

    QPointer<QWidget> followed_;  // the widget with the keyboard, whose moves the view follows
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
