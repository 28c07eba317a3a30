// Whether the clerk sees a control and reaches it: the widget found at its own centre is the control (no
// sibling, grid or box lies over it), it lies whole inside its window or the window's scrolling part, and
// one that takes the keyboard is reached by Tab (unless its tab order leaves it out) and by a click. A
// control's visible flag says none of this: a picker under a grid stays visible.
#pragma once

#include <QAbstractScrollArea>
#include <QWidget>

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/controls.h"
#include "window/window.h"

namespace vt::test {

namespace in_sight_detail {

// The widget the control's place is judged on: the whole of the scrolling part it lies in (which the
// clerk scrolls into view), or its top-level window.
inline QWidget* groundOf(const QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->isWindow()) return p;
        QWidget* holder = p->parentWidget();
        auto* scroll = holder ? qobject_cast<QAbstractScrollArea*>(holder->parentWidget()) : nullptr;
        if (scroll && scroll->viewport() == holder) return p;
    }
    return w->window();
}

inline bool inside(const QWidget* outer, const QWidget* w) {
    return w && (w == outer || outer->isAncestorOf(w));
}

// The widget drawn at `at` (in `ground`'s pixels) over every other, as the stacking shows it: the topmost
// shown child there, and the topmost of its children, down to the last. A widget that takes no clicks
// (a group box, a line, a picture drawn onto a button's face) is drawn into what lies under it and hides
// nothing, unless it is `subject` itself or holds it.
inline QWidget* shownAt(QWidget* ground, QPoint at, const QWidget* subject) {
    QWidget* found = ground;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QObjectList& kids = found->children();
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
            auto* child = qobject_cast<QWidget*>(*k);
            if (!child || child->isWindow() || child->isHidden()) continue;
            const QPoint inChild = child->mapFrom(ground, at);
            if (!child->rect().contains(inChild)) continue;
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents) && !inside(child, subject)) continue;
            found = child;
            deeper = true;
            break;
        }
    }
    return found;
}

// Whether `found` belongs to a control smaller than `w`, set into it by its design (a title on its band, a
// box inside the text around it, a grid inset into a form): `w` is its background, seen and reached
// around it.
inline bool setInto(const QWidget* found, const QWidget* w) {
    const Control* over = found ? Control::controlOf(const_cast<QWidget*>(found)) : nullptr;
    if (!over || !over->widget()) return false;
    const QSize a = over->widget()->size(), b = w->size();
    return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
}

// The name a widget goes by in a finding: its control's, else "the window".
inline std::string nameOf(const QWidget* w) {
    const Control* c = w ? Control::controlOf(const_cast<QWidget*>(w)) : nullptr;
    return c ? c->name() : std::string("the window");
}

// Whether `w` (or a widget inside it, or one that hands it its focus) stands in its window's Tab chain as
// Qt's Tab walks it: visible, enabled, taking Tab focus.
inline bool inTabChain(const QWidget* w) {
    QWidget* top = w->window();
    QWidget* at = top;
    do {
        at = at->nextInFocusChain();
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(top) && at->isEnabled() &&
            !at->focusProxy() && inside(w, at))
            return true;
    } while (at != top);
    return false;
}

}  // namespace in_sight_detail

// Whether the control draws something the clerk reads or uses; group boxes and shapes frame other
// controls and take no clicks.
inline bool isJudgedInSight(const Control* c) {
    switch (c->typeOf()) {
        case ControlKind::GroupBox:
        case ControlKind::Line:
        case ControlKind::Oval:
        case ControlKind::Rectangle:
        case ControlKind::RoundRectangle:
        case ControlKind::Tab:
        case ControlKind::UserObject:
            return false;
        default:
            return true;
    }
}

// Whether the control's definition places it, whole or in part, beyond its holder's edges (a banner wider
// than its window, say): only the part inside them is meant to be seen.
inline bool placedBeyondItsHolder(const Control* c) {
    int width = 0, height = 0;
    if (auto* win = dynamic_cast<const Window*>(c->parentObject())) {
        width = win->workspaceWidth();
        height = win->workspaceHeight();
    } else if (auto* holder = dynamic_cast<const Control*>(c->parentObject())) {
        width = holder->width();
        height = holder->height();
    }
    return width > 0 && height > 0 &&
           (c->x() < 0 || c->y() < 0 || c->x() + c->width() > width || c->y() + c->height() > height);
}

// Why the clerk does not see `c` whole where its window shows it: "" when it is in sight (or hidden). A
// control placed beyond its holder's edges is judged on the part inside them.
inline std::string whyOutOfSight(const Control* c) {
    using namespace in_sight_detail;
    QWidget* w = c->widget();
    if (!w || !w->isVisibleTo(w->window())) return "hidden";
    QWidget* ground = groundOf(w);
    const bool beyond = placedBeyondItsHolder(c);
    QRect part = w->rect();
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect there(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!beyond && !p->rect().contains(there)) return "cut by " + nameOf(p) + "'s edge";
        part = part.intersected(QRect(w->mapFrom(p, QPoint(0, 0)), p->size()));
        if (p == ground) break;
    }
    if (part.isEmpty()) return "beyond the window's edge";
    QWidget* found = shownAt(ground, w->mapTo(ground, part.center()), w);
    if (inside(w, found)) return {};
    if (setInto(found, w)) return {};
    return "under " + nameOf(found);
}

// The widget a click at the centre of `c` lands on.
inline QWidget* whereAClickLands(const Control* c) {
    QWidget* w = c->widget();
    QWidget* ground = in_sight_detail::groundOf(w);
    return ground->childAt(w->mapTo(ground, w->rect().center()));
}

// Why the clerk cannot reach `c` with the keyboard or a click: "" when both reach it, or when it takes no
// keyboard (a label), is disabled or hidden. Tab order 0 leaves a control to clicks alone.
inline std::string whyOutOfReach(const Control* c) {
    QWidget* w = c->widget();
    if (!w || !w->isVisibleTo(w->window()) || !w->isEnabled()) return {};
    const QWidget* takes = w->focusProxy() ? w->focusProxy() : w;
    if (!(takes->focusPolicy() & Qt::ClickFocus) && !(takes->focusPolicy() & Qt::TabFocus)) return {};
    if (const std::string why = whyOutOfSight(c); !why.empty()) return "no click reaches it (" + why + ")";
    QWidget* lands = whereAClickLands(c);
    if (!in_sight_detail::inside(w, lands) && !in_sight_detail::setInto(lands, w))
        return "a click lands on " + in_sight_detail::nameOf(lands);
    if (c->tabOrder() != 0 && !in_sight_detail::inTabChain(w)) return "no Tab reaches it";
    return {};
}

// Every control of `holder` (through its user objects and tab pages) that the window shows, each with why
// the clerk misses it: "uo_2: under dw_luru". A control that its definition places beyond its holder's
// edges is not meant to be seen.
inline void controlsMissed(const Container& holder, Rect design, std::vector<std::string>& out) {
    for (Control* c : holder.controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(w->window())) continue;
        const Rect r = c->geometry();
        if (r.x >= design.width || r.y >= design.height || r.x + r.width <= 0 || r.y + r.height <= 0)
            continue;
        if (isJudgedInSight(c)) {
            std::string why = whyOutOfSight(c);
            if (why.empty()) why = whyOutOfReach(c);
            if (!why.empty()) out.push_back(c->name() + ": " + why);
        }
        if (auto* inner = dynamic_cast<Container*>(c)) controlsMissed(*inner, {0, 0, r.width, r.height}, out);
        if (auto* tab = dynamic_cast<Tab*>(c))
            for (TabPage* page : tab->pages()) controlsMissed(*page, {0, 0, r.width, r.height}, out);
    }
}

inline std::vector<std::string> controlsMissed(Window& w) {
    std::vector<std::string> out;
    controlsMissed(w, {0, 0, w.workspaceWidth(), w.workspaceHeight()}, out);
    return out;
}

}  // namespace vt::test
